// CLxTestCondDlg: the test-condition dialog of LX conditions, on the LxMeasCond and the LX
// pages (see test_cond_dlg.h for what the dialog does).
//
// Use (File > New, the condition list, the Measurement menu):
//     CLxTestCondDlg dlg(parent);
//     dlg.SetCondition(flag, dataManager.GetLxMeasCond(), dataManager.GetAfterInfo(),
//                      startTab, resamplingMode, channelContext);
//     if (dlg.DoModal() == IDOK) ... save ...
#pragma once

#include <memory>

#include "condition/test_cond_dlg.h"
#include "data/condition/meas_cond.h"

class CLxMeasPage;
class CLxChanListPage;
template <class Condition>
class CTriggerPage;
using CLxTriggerPage = CTriggerPage<LxMeasCond>;
template <class Condition>
class CGroupListPage;
using CLxGroupListPage = CGroupListPage<LxMeasCond>;
class CLxCommentPage;
class CCalcListPage;
class CResamplingPage;

struct LxCondLayout {
    using Condition = LxMeasCond;
    static void Init(LxMeasCond& cond) { InitMeasCondLx(cond); }
    static void Copy(LxMeasCond* dst, const LxMeasCond* src) { CopyMeasCondLx(dst, src); }
    // The LX channel list stores the monitor output, which the measurement page shows.
    static constexpr bool kChannelTabReloadsMeasurement = true;

    struct Pages {
        Pages();
        ~Pages();
        CConditionPage* Get(int tab) const;
        void SetContext(LxMeasCond* cond, AfterInfo* after, int resamplingMode, int channelContext);

        std::unique_ptr<CLxMeasPage> meas;
        std::unique_ptr<CLxChanListPage> chanList;
        std::unique_ptr<CLxTriggerPage> trigger;
        std::unique_ptr<CLxGroupListPage> tyGroups;
        std::unique_ptr<CLxGroupListPage> xyGroups;
        std::unique_ptr<CCalcListPage> calc;
        std::unique_ptr<CResamplingPage> resampling;
        std::unique_ptr<CLxCommentPage> comment;
    };
};

class CLxTestCondDlg : public CTestCondDlg<LxCondLayout> {
public:
    using CTestCondDlg<LxCondLayout>::CTestCondDlg;
};
