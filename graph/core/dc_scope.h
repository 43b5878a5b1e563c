// Restores the pen, brush, font, colours, modes and clip of a DC when it goes: the painters
// change what they need and leave the DC as they found it. And the host window's DC for a
// drawing outside the paint cycle, released when it goes. The DC's thread.
#pragma once

#include "platform/dc.h"
#include "platform/gui/wnd.h"

class DcScope {
public:
    explicit DcScope(CDC* dc) : dc_(dc), level_(dc->SaveDC()) {}
    ~DcScope() { dc_->RestoreDC(level_); }
    DcScope(const DcScope&) = delete;
    DcScope& operator=(const DcScope&) = delete;

private:
    CDC* dc_;
    int level_;
};

// A DC of the host window (none without a host or when it has none to give).
class HostDcScope {
public:
    explicit HostDcScope(CWnd* host) : host_(host), dc_(host ? host->GetDC() : nullptr) {}
    ~HostDcScope() {
        if (dc_) host_->ReleaseDC(dc_);
    }
    HostDcScope(const HostDcScope&) = delete;
    HostDcScope& operator=(const HostDcScope&) = delete;
    CDC* get() const { return dc_; }

private:
    CWnd* host_;
    CDC* dc_;
};
