// Shows the application's wait cursor for the life of the object (nothing without services).
// User-interface thread.
#pragma once

#include "manager/app_services.h"

class WaitCursor {
public:
    explicit WaitCursor(CAppServices* services) : services_(services) { Show(); }
    ~WaitCursor() { Hide(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    void Show() {
        if (services_ != nullptr && !shown_) services_->ShowWaitCursor(true);
        shown_ = true;
    }
    void Hide() {
        if (services_ != nullptr && shown_) services_->ShowWaitCursor(false);
        shown_ = false;
    }

private:
    CAppServices* services_;
    bool shown_ = false;
};
