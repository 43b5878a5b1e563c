// Application services for data-manager tests: plain settable fields, and a record of the
// messages posted to the main window.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "manager/app_services.h"

// The int settings are read without a lock, so they must be set before another thread uses the
// object. The two atomics can change while others read them, and the posted list is touched only
// under mutex_.
class FakeAppServices : public CAppServices {
public:
    struct Posted {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    int GetRtXYbufFlag() const override { return rtXYbufFlag; }
    int GetRtXYnotTrigClear() const override { return rtXYnotTrigClear; }
    int GetChannelPHflag() const override { return channelPHflag; }
    int GetRMSdetectCount() const override { return rmsDetectCount; }
    int GetPulseAdditionDisp() const override { return pulseAdditionDisp; }
    int GetPulseTposZero() const override { return pulseTposZero; }
    // Memo numbers start at 1, so 1 reads memoTitles[0] and 5 reads memoTitles[4]; other numbers
    // give an empty title. The pointer refers to the stored string and lasts only until that title
    // is changed.
    const char* GetMemoTitle(int i) const override {
        return i >= 1 && i <= 5 ? memoTitles[i - 1].c_str() : "";
    }
    std::atomic<std::int32_t>& TriggerState() override { return triggerState; }
    std::string GetCommentText() const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return commentText;
    }
    int GetCommentWritten() const override { return commentWritten.load(); }
    void SetCommentWritten(int written) override { commentWritten.store(written); }
    void PostMainWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        std::lock_guard<std::mutex> lock(mutex_);
        posted.push_back({message, wParam, lParam});
    }
    // The path is noted before the answer is given, so a refused question is recorded too. The
    // default answer is no.
    bool AskReplaceChangedFile(const std::string& path) override {
        askedToReplace.push_back(path);
        return replaceChangedFile;
    }
    // Returns a copy made under the lock, so a test can walk through it while messages are still
    // being posted.
    std::vector<Posted> PostedMessages() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return posted;
    }

    int rtXYbufFlag = 0;
    int rtXYnotTrigClear = 0;
    int channelPHflag = 0;
    int rmsDetectCount = 5000;
    int pulseAdditionDisp = 0;
    int pulseTposZero = 0;
    std::string memoTitles[5];
    std::atomic<std::int32_t> triggerState{0};
    std::string commentText;
    std::atomic<int> commentWritten{0};
    // The answer to AskReplaceChangedFile and the paths it was asked about.
    bool replaceChangedFile = false;
    std::vector<std::string> askedToReplace;

private:
    // Mutable because const getters lock it as well.
    mutable std::mutex mutex_;
    std::vector<Posted> posted;
};
