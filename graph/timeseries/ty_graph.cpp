#include "graph/timeseries/ty_graph.h"

#include <cmath>
#include <cstring>
#include <new>

#include "graph/core/graph_context.h"
#include "graph/timeseries/main_ty_graph.h"
#include "graph/timeseries/ty_axes.h"
#include "graph/timeseries/ty_channel.h"
#include "graph/timeseries/ty_notice_codes.h"
#include "manager/view_types.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace {

// The host view forwards a pane's control notices with the multi view's type in the low byte.
constexpr WPARAM kMultiViewType = 3;

}  // namespace

// The main T-Y graph's drawing and handling, laid out in a pane and answering as the pane.
class CTyPaneEngine : public CMainTyGraph {
public:
    CTyPaneEngine(CTyGraph& pane, CWnd* host) : CMainTyGraph(0, host), pane_(pane) {}

    void SetHalfWidth(bool half) { half_ = half; }
    void Draw(CDC* dc, int live) override { pane_.DrawPane(dc, live); }
    void DrawEngine(CDC* dc, int live) { CMainTyGraph::Draw(dc, live); }
    void DrawKindLabel(CDC* dc) { readout_.DrawKindLabel(dc); }
    void DrawMonitor(CDC* dc) override {
        CMainTyGraph::DrawMonitor(dc);
        readout_.DrawKindLabel(dc);
    }
    intptr_t HandleNotice(const DisplayNotice& notice) override;
    void SetFftFrame(double time, const FftFrameRequest* request);
    void ApplyCursorSync(const CursorSyncRecord& record);

protected:
    TyLayoutKind LayoutKind() const override { return half_ ? TyLayoutKind::kHalfPane : TyLayoutKind::kPane; }
    UINT ControlId(int slot) override {
        static constexpr UINT kIds[5] = {kTyPaneTimeDivCombo, kTyPaneTimeSpin, kTyPaneChannelCombo,
                                         kTyPaneChannelSpin, kTyPaneRangeSpin};
        return kIds[slot] + static_cast<UINT>(pane_.GetPanePosition());
    }
    int ControlSlot(const DisplayNotice& notice) override {
        static constexpr UINT kCodes[5] = {0x464, 0x469, 0x48C, 0x491, 0x496};
        for (int slot = 0; slot < 5; ++slot) {
            if (notice.code != kCodes[slot]) continue;
            const bool ours = (notice.wParam & 0xFF) == kMultiViewType &&
                              static_cast<int>((notice.wParam >> 16) & 0xFFFF) == pane_.GetPanePosition();
            return ours ? slot : -1;
        }
        return -1;
    }
    void DrawTimeLabels(CDC* dc) override {
        DrawPaneTyTimeLabels(dc, settings_, layout_.timeLabels, layout_.timeLabelEnd, &labelFont_);
    }
    void EraseTimeLabels(CDC* dc) override {
        EraseTyTimeLabels(dc, layout_.timeLabels);
        EraseTyTimeLabels(dc, layout_.timeLabelEnd);
    }
    const char* PrintTitle() override { return "TY 長尺紙印刷"; }
    void AfterCursorMove(int which) override {
        pane_.SendToHost(kMsgTyRangeMoved, reinterpret_cast<WPARAM>(&settings_.rangeBar));
        pane_.BuildCursorSync(which);
        pane_.SendToHost(kMsgTyCursorSync, reinterpret_cast<WPARAM>(&pane_.cursorSync()));
    }
    void AfterDragEnd() override {
        pane_.SendToHost(kMsgTyDragEnded, reinterpret_cast<WPARAM>(&settings_.rangeBar));
    }
    void AfterRangeShift() override { pane_.SendToHost(kMsgTyPaneZoomed, pane_.GetPanePosition()); }

private:
    CTyGraph& pane_;
    bool half_ = false;
};

intptr_t CTyPaneEngine::HandleNotice(const DisplayNotice& notice) {
    const bool monitoring = IsGraphMonitoring();
    switch (notice.code) {
        case kNoticeParametersAccepted:
        case kNoticeDisplayAccepted:
            CMainTyGraph::HandleNotice(notice);
            WithHostDc([&](CDC* dc) { pane_.RefreshSelectionFrame(dc); });
            return 0;
        case kNoticeFftFrame:
        case kNoticeFftWindow:
            if (settings_.fftSyncOff != 0 || monitoring || notice.wParam == 0) return 0;
            ToggleCursors();
            if (notice.code == kNoticeFftFrame) {
                SetFftFrame(*reinterpret_cast<const double*>(notice.wParam),
                            reinterpret_cast<const FftFrameRequest*>(notice.lParam));
            } else {
                // The sender's record: an int, then the start and end times at +4 and +12.
                const auto* record = reinterpret_cast<const unsigned char*>(notice.wParam);
                double start = 0.0;
                double end = 0.0;
                std::memcpy(&start, record + 4, sizeof start);
                std::memcpy(&end, record + 12, sizeof end);
                settings_.viewStart = start;
                settings_.viewEnd = end;
            }
            cursors_.RebuildCursorIndicators();
            RedrawNow();
            return 0;
        case kNoticeRangeToHost:
            if (settings_.cursors[1].hidden == 0)
                pane_.SendToHost(kMsgTyRangeMoved, reinterpret_cast<WPARAM>(&settings_.rangeBar));
            return 0;
        case kNoticeGraphSwitchPlace:
            controlLayoutRect_ = RECT{};
            Invalidate(kTyInvalidateAll, 1);
            return 0;
        case kNoticeGraphSwitchMarkers:
            WithHostDc([&](CDC* dc) { DrawMarkers(dc, 0); });
            return 0;
        case kNoticeZoomToRect:
        case kNoticeZoomBack:
        case kNoticeValueAxisIn:
        case kNoticeValueAxisOut:
            if (notice.code == kNoticeZoomToRect) {
                if (notice.wParam == 0) return 0;
                timeAxis_.ZoomToRect(*reinterpret_cast<const RECT*>(notice.wParam));
            } else if (notice.code == kNoticeZoomBack) {
                timeAxis_.UndoZoom();
            } else {
                timeAxis_.StepAxisScale(static_cast<int>(notice.code));
            }
            pane_.SendToHost(kMsgTyPaneZoomed, pane_.GetPanePosition());
            return 0;
        case kNoticeCursorSync:
            if (settings_.cursorSyncOff == 0 && notice.wParam != 0)
                ApplyCursorSync(*reinterpret_cast<const CursorSyncRecord*>(notice.wParam));
            return 0;
        default:
            return CMainTyGraph::HandleNotice(notice);
    }
}

void CTyPaneEngine::SetFftFrame(double time, const FftFrameRequest* request) {
    if (!request) return;
    const int n = static_cast<int>(request->lineCount * 2.56);
    const int half = ((settings_.fftFrameCount - 1) * n) / 2;
    double period = 1.0;
    TyChannel channel;
    if (FindTyChannel(GetGraphDataManager(), request->channel, &channel) && channel.info &&
        channel.IsAnalog() && channel.Period() > 0.0)
        period = channel.Period();
    settings_.viewStart = time - half * period;
    settings_.viewEnd = time + (half + n) * period;
}

void CTyPaneEngine::ApplyCursorSync(const CursorSyncRecord& record) {
    // A record of another kind of pane (an FFT pane marks its own with 1) is not ours.
    if (record.valid != 0 || record.count <= 0) return;
    const int count = record.count < 8 ? record.count : 8;
    bool any = false;
    for (int i = 0; i < count; ++i) any = any || record.index[i] == 0 || record.index[i] == 1;
    if (!any) return;
    CWnd* host = GetHostView();
    CDC* dc = host ? host->GetDC() : nullptr;
    if (dc) {
        cursors_.DrawCursorStrip(dc);
        cursors_.DrawRangeBar(dc);
    }
    for (int i = 0; i < count; ++i) {
        const int c = record.index[i];
        if (c != 0 && c != 1) continue;
        if (dc) {
            cursors_.DrawCursorLine(dc, c);
            cursors_.DrawCursorCross(dc, c);
        }
        settings_.cursors[c].position = record.position[i];
        if (dc) {
            cursors_.DrawCursorLine(dc, c);
            cursors_.DrawCursorCross(dc, c);
        }
    }
    cursors_.RebuildCursorIndicators();
    cursors_.CursorsToRange();
    if (dc) {
        cursors_.DrawCursorStrip(dc);
        cursors_.DrawRangeBar(dc);
        readout_.DrawReadout(dc, 0, 0);
        host->ReleaseDC(dc);
    }
}

CTyGraph::CTyGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CGraph2D(paneLayout, panePosition, kAnalysisTy, 0, hostView),
      engine_(std::make_unique<CTyPaneEngine>(*this, hostView)) {
    for (std::int32_t& index : cursorSync_.index) index = -1;
    PlaceEngine();
}

CTyGraph::~CTyGraph() = default;

TyGraphSettings& CTyGraph::settings() {
    return engine_->settings();
}

CMainTyGraph& CTyGraph::engine() {
    return *engine_;
}

void CTyGraph::PlaceEngine() {
    RECT pane;
    GetPaneRect(&pane);
    engine_->SetHalfWidth(IsHalfWidth());
    engine_->SetRect(pane);
    engine_->SetCharSize(charSize_);
    engine_->SetId(id_);
}

void CTyGraph::SetRect(const RECT& rect) {
    CGraph2D::SetRect(rect);
    PlaceEngine();
}

void CTyGraph::SetCharSize(const SIZE& size) {
    CGraph2D::SetCharSize(size);
    PlaceEngine();
}

void CTyGraph::SetId(int id) {
    CGraph2D::SetId(id);
    PlaceEngine();
}

RECT* CTyGraph::GetPlotRect(RECT* rect) {
    PlaceEngine();
    return engine_->GetPlotRect(rect);
}

bool CTyGraph::IsDragging() {
    return engine_->IsDragging();
}

int CTyGraph::LoadSettings(plat::File* file, const char* version) {
    return ReadTySettings(file, version, engine_->settings());
}

int CTyGraph::SaveSettings(plat::File* file) {
    return WriteTySettings(file, engine_->settings());
}

std::span<BYTE> CTyGraph::GetSettingsRecord() {
    return engine_->GetSettingsRecord();
}

void CTyGraph::DrawPane(CDC* dc, int live) {
    if (selectionFrame_.right > selectionFrame_.left) EraseSelectionFrame(dc);
    engine_->DrawEngine(dc, live);
    engine_->DrawKindLabel(dc);
    CGraph2D::Draw(dc, live);
}

void CTyGraph::Draw(CDC* dc, int live) {
    PlaceEngine();
    DrawPane(dc, live);
}

void CTyGraph::RefreshSelectionFrame(CDC* dc) {
    if (selectionFrame_.right <= selectionFrame_.left) return;
    const RECT frame = selectionFrame_;
    EraseSelectionFrame(dc);
    DrawSelectionFrameAt(dc, frame);
}

void CTyGraph::SendToHost(UINT message, WPARAM wParam) {
    if (CWnd* host = GetHostView()) host->SendMessage(message, wParam, 0);
}

void CTyGraph::DrawMarkers(CDC* dc, int flag) {
    engine_->DrawMarkers(dc, flag);
}

void CTyGraph::Invalidate(int flags, int erase) {
    engine_->Invalidate(flags, erase);
}

int CTyGraph::OnMessage(const DisplayNotice& notice) {
    return engine_->OnMessage(notice);
}

void CTyGraph::OnDataEvent(const DisplayNotice& notice) {
    engine_->OnDataEvent(notice);
}

intptr_t CTyGraph::HandleNotice(const DisplayNotice& notice) {
    PlaceEngine();
    return engine_->HandleNotice(notice);
}

void CTyGraph::SetTimePosition(double time) {
    engine_->SetTimePosition(time);
}

double CTyGraph::GetTimePosition() {
    return engine_->GetTimePosition();
}

double CTyGraph::GetTimeStep() {
    return engine_->GetTimeStep();
}

void CTyGraph::BeginMonitor() {
    engine_->BeginMonitor();
}

void CTyGraph::EndMonitor() {
    engine_->EndMonitor();
}

void CTyGraph::DrawMonitor(CDC* dc) {
    PlaceEngine();
    engine_->DrawMonitor(dc);
}

void CTyGraph::ClearError() {
    engine_->ClearError();
}

GraphErrorRecord* CTyGraph::GetError() {
    return engine_->GetError();
}

void CTyGraph::SetFftFrame(double time, const FftFrameRequest* request) {
    engine_->SetFftFrame(time, request);
}

void CTyGraph::SelectGroup(int index) {
    engine_->SelectGroup(index);
}

void CTyGraph::StepGroup(int step) {
    engine_->StepGroup(step);
}

void CTyGraph::BuildCursorSync(int which) {
    cursorSync_ = CursorSyncRecord{};
    for (std::int32_t& index : cursorSync_.index) index = -1;
    const TyGraphSettings& s = engine_->settings();
    if (which == 0 || which == 1) {
        cursorSync_.count = 1;
        cursorSync_.index[0] = which;
        cursorSync_.position[0] = s.cursors[which].position;
    } else if (which >= 2) {
        cursorSync_.count = 2;
        cursorSync_.index[0] = 0;
        cursorSync_.position[0] = s.cursors[0].position;
        cursorSync_.index[1] = 1;
        cursorSync_.position[1] = s.cursors[1].position;
    }
}

void CTyGraph::ApplyCursorSync(const CursorSyncRecord& record) {
    engine_->ApplyCursorSync(record);
}

CGraph2D* CreateTyGraph(int paneLayout, int panePosition, CWnd* hostView) {
    return new (std::nothrow) CTyGraph(paneLayout, panePosition, hostView);
}
