// CGxTestCondDlg: the test-condition dialog of RO-1 conditions, on the RO-1 device block
// (GxMeasCond) and the RO-1 pages (see test_cond_dlg.h for what the dialog does).
//
// Use (the Measurement menu and the condition list, for a condition that is not LX):
//     CGxTestCondDlg dlg(parent);
//     dlg.SetCondition(flag, static_cast<GxMeasCond*>(dataManager.GetFileMeasCond()),
//                      dataManager.GetAfterInfo(), startTab, resamplingMode, channelContext);
#pragma once

#include <memory>

#include "condition/test_cond_dlg.h"
#include "data/condition/device_block.h"

class CGxMeasPage;
class CGxChanListPage;
class CGxCommentPage;
template <class Condition>
class CTriggerPage;
using CGxTriggerPage = CTriggerPage<GxMeasCond>;
template <class Condition>
class CGroupListPage;
using CGxGroupListPage = CGroupListPage<GxMeasCond>;
class CCalcListPage;
class CResamplingPage;

struct GxCondLayout {
    using Condition = GxMeasCond;
    static void Init(GxMeasCond& cond) { InitMeasCondGx(cond); }
    static void Copy(GxMeasCond* dst, const GxMeasCond* src) { CopyMeasCondGx(dst, src); }
    // The RO-1 channel list changes nothing the measurement page shows.
    static constexpr bool kChannelTabReloadsMeasurement = false;

    struct Pages {
        Pages();
        ~Pages();
        CConditionPage* Get(int tab) const;
        void SetContext(GxMeasCond* cond, AfterInfo* after, int resamplingMode, int channelContext);

        std::unique_ptr<CGxMeasPage> meas;
        std::unique_ptr<CGxChanListPage> chanList;
        std::unique_ptr<CGxTriggerPage> trigger;
        std::unique_ptr<CGxGroupListPage> tyGroups;
        std::unique_ptr<CGxGroupListPage> xyGroups;
        std::unique_ptr<CCalcListPage> calc;
        std::unique_ptr<CResamplingPage> resampling;
        std::unique_ptr<CGxCommentPage> comment;
    };
};

class CGxTestCondDlg : public CTestCondDlg<GxCondLayout> {
public:
    using CTestCondDlg<GxCondLayout>::CTestCondDlg;
};
