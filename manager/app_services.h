// The application's settings and shared words that the data manager reads, reached through
// this interface rather than a global so that tests can hand in their own. The application
// object implements it; the data manager does not own it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/win_types.h"

class CTriggerDetector;

class CAppServices {
public:
    virtual ~CAppServices() = default;
    // Settings of section "Param", read at start-up.
    virtual int GetRtXYbufFlag() const = 0;
    virtual int GetRtXYnotTrigClear() const = 0;
    virtual int GetChannelPHflag() const = 0;
    virtual int GetRMSdetectCount() const = 0;  // already 5000 when the setting was 1 or less
    virtual int GetPulseAdditionDisp() const = 0;
    virtual int GetPulseTposZero() const = 0;
    // Title of memo i (1 to 5), section "File".
    virtual const char* GetMemoTitle(int i) const = 0;
    // The trigger-recording state word, shared with the measurement thread.
    virtual std::atomic<std::int32_t>& TriggerState() = 0;
    // The measurement's comment text and the flag that its comment file has been written.
    // The measurement thread reads the text and sets the flag; the implementation keeps both
    // safe to use from there.
    virtual std::string GetCommentText() const = 0;
    virtual int GetCommentWritten() const = 0;
    virtual void SetCommentWritten(int written) = 0;
    // Posts a message to the main window; callable from worker threads.
    virtual void PostMainWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // What a monitor preparation asks of the application. The defaults suit an application
    // without a window; the application object overrides them.
    // The live trigger detector, set up by PrepareMonitor and run by the measurement thread;
    // null when there is none (a monitor cannot then be prepared).
    virtual CTriggerDetector* GetTriggerDetector() { return nullptr; }
    // The start settings of the monitor-start command, handed on to the recorder.
    virtual const void* GetStartSettings() const { return nullptr; }
    // The wait cursor around the long steps of a preparation.
    virtual void ShowWaitCursor(bool /*show*/) {}
    // The current view set into and out of monitor drawing.
    virtual void BeginMonitorViews() {}
    virtual void EndMonitorViews() {}
    // The main frame's time slider, disabled while a monitor is prepared.
    virtual void EnableTimeSlider(bool /*enable*/) {}
    // Asks whether the file at `path`, which another program changed since this one read or
    // wrote it, is to be replaced; false keeps it. User-interface thread only. Without a user to
    // ask, the file is kept.
    virtual bool AskReplaceChangedFile(const std::string& /*path*/) { return false; }
};
