/*
 * Ties the view to its engine: settings are read into and written from the engine's block, and the
 * engine knows the child controls by slots 0 to 4. The id and notice-code tables must keep the
 * same slot order.
 */
#include "graph/timeseries/main_ty_graph.h"

#include "graph/core/notice_codes.h"
#include "manager/view_types.h"

CMainTyGraph::CMainTyGraph(BYTE flags, CWnd* hostView)
    : CViewGraph("ﾒｲﾝTY", kViewMainTy, kFamilyTy, 0, flags, hostView), engine_(*this, error_) {}

CMainTyGraph::~CMainTyGraph() = default;

RECT* CMainTyGraph::GetPlotRect(RECT* rect) {
    *rect = engine_.PlotRect();
    return rect;
}

int CMainTyGraph::LoadSettings(plat::File* file, const char* version, const ViewRecord& record) {
    return ReadTySettings(file, version, engine_.settings());
}

int CMainTyGraph::SaveSettings(plat::File* file) {
    // The base class writes its part first and the T-Y block follows it; a failure there stops the
    // save.
    if (CViewGraph::SaveSettings(file) != 0) return -1;
    return WriteTySettings(file, engine_.settings());
}

UINT CMainTyGraph::EngineControlId(int slot) {
    static constexpr UINT kIds[5] = {kMainTyTimeDivCombo, kMainTyTimeSpin, kMainTyChannelCombo,
                                     kMainTyChannelSpin, kMainTyRangeSpin};
    // The slot is not checked, so it must be 0 to 4.
    return kIds[slot];
}

int CMainTyGraph::EngineControlSlot(const DisplayNotice& notice) {
    static constexpr UINT kCodes[5] = {kNoticeMainTimeDiv, kNoticeMainTimeScroll, kNoticeMainChannel,
                                       kNoticeMainChannelScroll, kNoticeMainRangeShift};
    // For a matching code, wParam 0x0100 has low byte 0 and gives the slot; 0x0103 gives -1.
    for (int slot = 0; slot < 5; ++slot) {
        // Controls of another view type carry their own type in the low byte.
        if (notice.code == kCodes[slot]) return (notice.wParam & 0xFF) == 0 ? slot : -1;
    }
    return -1;
}
