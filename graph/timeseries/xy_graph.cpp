#include "graph/timeseries/xy_graph.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "graph/core/dc_scope.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "graph/core/plot_geometry.h"
#include "graph/core/view_graph.h"
#include "graph/timeseries/ty_channel.h"
#include "graph/timeseries/xy_plot.h"
#include "graph/timeseries/xy_settings.h"
#include "manager/state_flags.h"
#include "manager/view_types.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace {

// Both channels loaded and analog: digital channels never take part in an X-Y plot.
bool FindXyPair(CDataManager* manager, const XYGroupChan& pair, TyChannel& x, TyChannel& y) {
    return FindTyChannel(manager, pair.xCchannel, &x) && FindTyChannel(manager, pair.yCchannel, &y) &&
           x.IsAnalog() && y.IsAnalog();
}

int PairCount(const XYGroup& group) {
    const int count = group.numOfXYChan;  // by value: the record is packed
    return std::clamp(count, 0, XYGroup::kMaxChannels);
}

XyChannelSamples SamplesOf(const TyChannel& channel) {
    return {channel.data->Values(), channel.data->dtCount, channel.Period()};
}

}  // namespace

CXyGraph::CXyGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CGraph2D(paneLayout, panePosition, kAnalysisXy, CViewGraph::kFamilyTy, hostView),
      settings_(DefaultXySettings()) {}

CGraph2D* CreateXyGraph(int paneLayout, int panePosition, CWnd* hostView) {
    return new (std::nothrow) CXyGraph(paneLayout, panePosition, hostView);
}

XYGroup* CXyGraph::Group() {
    CDataManager* manager = GetGraphDataManager();
    return manager ? manager->GetXYGroup(settings_.groupIndex) : nullptr;
}

RECT* CXyGraph::GetPlotRect(RECT* rect) {
    RECT pane;
    GetPaneRect(&pane);
    SIZE cell;
    GetCharSize(&cell);
    const int cw = cell.cx;
    const int ch = cell.cy;
    int nX = 0;
    int nY = 0;
    CDataManager* manager = GetGraphDataManager();
    if (const XYGroup* group = Group()) {
        for (int i = 0; i < PairCount(*group); ++i) {
            const XYGroupChan& pair = group->xChan[i];
            if (pair.xDispFlag == 0 && manager->FindChanData(pair.xCchannel) >= 0) ++nX;
            if (pair.yDispFlag == 0 && manager->FindChanData(pair.yCchannel) >= 0) ++nY;
        }
    }
    const bool half = IsHalfWidth();
    RECT p;
    p.left = pane.left + (4 * nY + (half ? 16 : 22)) * cw;
    p.right = pane.right - (half ? 18 : 30) * cw;
    p.top = static_cast<int>(pane.top + 1.5 * ch);
    p.bottom = pane.bottom - (2 * nX + 1) * ch - 6;
    if (!IsGraphMonitoring() && xy::rangeBarHidden(settings_) == 0) p.top += ch;
    if (nX > 0) p.bottom -= ch / 2;
    if (nY > 0) p.left += cw;
    // A pane too small for its scales gets an empty plot rather than an inverted one.
    p.right = std::max(p.right, p.left);
    p.bottom = std::max(p.bottom, p.top);
    *rect = p;
    return rect;
}

int CXyGraph::LoadSettings(plat::File* file, const char* version) {
    return ReadXySettings(file, version, settings_);
}

int CXyGraph::SaveSettings(plat::File* file) {
    return WriteTySettings(file, settings_);
}

std::span<BYTE> CXyGraph::GetSettingsRecord() {
    return {reinterpret_cast<BYTE*>(&settings_), sizeof settings_};
}

void CXyGraph::SelectGroup(int index) {
    if (index >= 0) settings_.groupIndex = index;
    CDataManager* manager = GetGraphDataManager();
    if (manager && !manager->GetXYGroup(settings_.groupIndex)) {
        const int count = manager->GetXYGroupCount();
        if (settings_.groupIndex >= count) settings_.groupIndex = count - 1;
    }
}

void CXyGraph::StepGroup(int step) {
    settings_.groupIndex += step;
    if (settings_.groupIndex < 0) settings_.groupIndex = 0;
    SelectGroup(-1);
}

void CXyGraph::DrawPairs(CDC* dc) {
    CDataManager* manager = GetGraphDataManager();
    if (!manager || (manager->GetStateFlags() & kStateConditionOpen) == 0) return;
    const XYGroup* group = Group();
    if (!group) return;
    RECT plot;
    GetPlotRect(&plot);
    for (int i = 0; i < PairCount(*group); ++i) {
        const XYGroupChan& pair = group->xChan[i];
        TyChannel x, y;
        if (!FindXyPair(manager, pair, x, y)) continue;
        DrawXyPair(dc, plot, SamplesOf(x), SamplesOf(y), pair, xy::timeRangeStart(settings_),
                   xy::timeRangeEnd(settings_), {});
    }
}

void CXyGraph::DrawGrid(CDC* dc, const RECT& plot) {
    DcScope scope(dc);
    CPen pen(PS_DOT, 1, GetGraphAppSettings().gridColor);
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    for (int p = 10; p <= 90; p += 10) {
        int x = 0;
        if (ValueToOffset(p, 0.0, 100.0, plot.right - plot.left, &x)) {
            dc->MoveTo(plot.left + x, plot.top);
            dc->LineTo(plot.left + x, plot.bottom);
        }
        int y = 0;
        if (ValueToOffset(p, 0.0, 100.0, plot.bottom - plot.top, &y)) {
            dc->MoveTo(plot.left, plot.bottom - y);
            dc->LineTo(plot.right, plot.bottom - y);
        }
    }
}

void CXyGraph::Draw(CDC* dc, int live) {
    RECT plot;
    GetPlotRect(&plot);
    const bool screen = GetDcKind(dc) == 0;
    if (screen) layoutPlotRect_ = plot;
    if (!screen || dc->RectVisible(plot)) {
        DcScope scope(dc);  // the fill changes the background colour
        if (plot.right - plot.left > 1 && plot.bottom - plot.top > 1)
            dc->FillSolidRect(RECT{plot.left + 1, plot.top + 1, plot.right, plot.bottom},
                              GetGraphAppSettings().graphBackColor);
        if (settings_.gridOff == 0) DrawGrid(dc, plot);
        {
            DcScope clip(dc);
            dc->IntersectClipRect(GrownByOne(plot));
            if (!live) DrawPairs(dc);
        }
        DrawDemoMark(dc);
    }
    DrawPlotFrame(dc);
    CGraph2D::Draw(dc, live);
}

void CXyGraph::Invalidate(int flags, int erase) {
    CWnd* host = GetHostView();
    if (!host) return;
    if (flags & 0x1) {
        RECT pane;
        host->InvalidateRect(GetPaneRect(&pane), erase);
    }
    if (flags & 0x2) {
        const RECT plot = GrownByOne(layoutPlotRect_);
        host->InvalidateRect(&plot, erase);
    }
}

void CXyGraph::Relayout() {
    layoutPlotRect_ = RECT{};
    Invalidate(0x1, 1);
}

void CXyGraph::OnDataEvent(const DisplayNotice& notice) {
    const int wParam = static_cast<int>(notice.wParam);
    switch (notice.code) {
        case kNoticeGroupSelected:
        case kNoticeSelectXy:
            if (notice.lParam == 0 || wParam == settings_.groupIndex) SelectGroup(wParam);
            break;
        case kNoticeGroupStep:
            StepGroup(wParam);
            break;
        case kNoticeParametersChanged:
        case kNoticeDisplayChanged:
        case kNoticeConditionChanged:
            SelectGroup(-1);
            break;
        case kNoticeDataSwitched:
        case kNoticeRefresh:
            if (!IsGraphMonitoring()) SelectGroup(-1);
            break;
        default:
            break;
    }
}

intptr_t CXyGraph::HandleNotice(const DisplayNotice& notice) {
    const int wParam = static_cast<int>(notice.wParam);
    switch (notice.code) {
        case kNoticeGroupSelected:
        case kNoticeSelectXy:
        case kNoticeSelectXy2:
            if (notice.lParam == 0 || wParam == settings_.groupIndex) SelectGroup(wParam);
            if (notice.code == kNoticeSelectXy2) {
                RedrawNow();
            } else {
                Relayout();
            }
            break;
        case kNoticeGroupStep:
        case kNoticeParametersChanged:
        case kNoticeDisplayChanged: {
            if (notice.code == kNoticeGroupStep) {
                StepGroup(wParam);
            } else {
                SelectGroup(-1);
            }
            HostDcScope dc(GetHostView());
            if (dc.get()) {
                EraseSelectionFrame(dc.get());
                DrawSelectionFrame(dc.get());
            }
            Relayout();
            break;
        }
        case kNoticeDataSwitched:
        case kNoticeRefresh:
            if (IsGraphMonitoring()) break;
            SelectGroup(-1);
            RedrawNow();
            break;
        case kNoticeViewChanged:
            layoutPlotRect_ = RECT{};
            break;
        case kNoticeRangeBarToggle:
            xy::set_rangeBarHidden(settings_, xy::rangeBarHidden(settings_) == 1 ? 0 : 1);
            Invalidate(0x1, 1);
            break;
        case kNoticeTyDragEnded:
        case kNoticeContourDragEnded:
        case kNoticeTrackingDragEnded: {
            const std::int32_t ignore = notice.code == kNoticeTyDragEnded ? xy::ignoreRange26(settings_)
                                        : notice.code == kNoticeContourDragEnded
                                            ? xy::ignoreRange27(settings_)
                                            : xy::ignoreRange71(settings_);
            const auto* range = reinterpret_cast<const TimeRangeBar*>(
                notice.code == kNoticeTrackingDragEnded ? notice.lParam : notice.wParam);
            // A range sent without its record is ignored.
            if (ignore != 0 || IsGraphMonitoring() || !range) break;
            xy::set_timeRangeStart(settings_, range->rangeStart);
            xy::set_timeRangeEnd(settings_, range->rangeEnd);
            RedrawNow();
            break;
        }
        case kNoticeTriggerStarted:
            RedrawNow();
            break;
        case kNoticePaneReplaced:
            Relayout();
            break;
        case kNoticeRangeGet:
            return reinterpret_cast<intptr_t>(&settings_.rangeBar);
        case kNoticeKindName:
            if (notice.wParam) std::memcpy(reinterpret_cast<char*>(notice.wParam), "XY", 3);
            break;
        default:
            break;
    }
    return 0;
}
