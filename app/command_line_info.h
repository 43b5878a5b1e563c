// The program's command line: the framework's file argument plus the options "RENEWAL_VIEW"
// (both view sets build their default views) and "RPM_SMOOTHING_LOG" (the tracking graphs log
// their rpm curve), compared exactly and case-sensitively. They set the members of the
// application object (GetMvxApp) whether or not a flag character came with them; written
// without one, the option becomes the file argument as well.
#pragma once

#include "platform/gui/win_app.h"

class CMvxCommandLineInfo : public CCommandLineInfo {
public:
    void ParseParam(const char* param, BOOL flag, BOOL last) override;
};

class CExtCommandLineInfo : public CMvxCommandLineInfo {
public:
    void ParseParam(const char* param, BOOL flag, BOOL last) override {
        CMvxCommandLineInfo::ParseParam(param, flag, last);
    }
};
