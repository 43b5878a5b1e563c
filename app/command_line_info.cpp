/*
 * Lets the framework parse each argument first, then compares the same text with two option names
 * and sets the matching application member.
 */
#include "app/command_line_info.h"

#include <cstring>

#include "app/mvx_app.h"

void CMvxCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL last) {
    CCommandLineInfo::ParseParam(param, flag, last);
    CMvxApp* app = GetMvxApp();
    if (app == nullptr || param == nullptr) return;
    if (std::strcmp(param, "RENEWAL_VIEW") == 0) app->renewViews = 1;
    if (std::strcmp(param, "RPM_SMOOTHING_LOG") == 0) app->rpmSmoothingLog = 1;
}
