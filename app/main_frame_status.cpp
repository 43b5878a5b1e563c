// What the main frame shows of the current workspace outside the graphs: the window title, the
// buffer and MO panes of the status bar, and the time bar (time text, its trigger colours, the
// slider's scale and the frame steps).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "app/time_slider.h"
#include "app/view_kind.h"
#include "data/util/number_text.h"
#include "graph/core/graph_family.h"
#include "graph/core/graph_settings_blocks.h"
#include "manager/state_flags.h"
#include "platform/gui/resources.h"

namespace {

constexpr const char* kBlankPane = "          ";
constexpr UINT kIdleMessageId = 57345;
constexpr int kBufferPane = 2;
constexpr int kTimePane = 1;

std::string ViewName(CViewGraph* view) {
    if (view == nullptr) return {};
    char name[kViewNameSize] = {};
    view->GetName(name);
    return name;
}

// The advance of one analysis frame of n samples overlapping by `overlap` percent, on a sampled
// signal channel; 1.0 when the channel is missing or not a sampled signal.
double FrameStepOf(CLxDataManager* manager, int channelId, int n, int overlap) {
    const int index = manager->FindChanData(channelId);
    ChanData* data = index >= 0 ? manager->GetChanData(index) : nullptr;
    if (data == nullptr || manager->GetChanInfo(data->chanInfoIndex) == nullptr) return 1.0;
    const DataChannel* channel = manager->GetDataChannel(data->fileIndex, data->dChanIndex);
    if (channel == nullptr || channel->signal != 0) return 1.0;
    return (n - static_cast<int>(std::trunc(n * overlap * 0.01))) * data->deltaTime;
}

// A status pane as wide as its text in the bar's font. The font never changes, so the width of
// the text measured last for a pane serves again: a live tick fits the same texts every time,
// while it holds the data mutex.
void SetPaneFitting(CStatusBar& bar, int pane, const std::string& text) {
    struct Measured {
        std::string text;
        int width = -1;
    };
    static Measured measured[kBufferPane + 1];
    Measured* last = pane >= 0 && pane <= kBufferPane ? &measured[pane] : nullptr;
    int fitted = 0;
    if (last != nullptr && last->width >= 0 && last->text == text) {
        fitted = last->width;
    } else {
        fitted = bar.GetTextExtent(text).cx;
        if (last != nullptr) *last = {text, fitted};
    }
    UINT id = 0, style = 0;
    int width = 0;
    bar.GetPaneInfo(pane, id, style, width);
    bar.SetPaneInfo(pane, id, style, fitted);
    bar.SetPaneText(pane, text);
}

template <class Graph>
std::span<BYTE> SettingsRecord(Graph* graph) {
    auto* blocks = dynamic_cast<CGraphSettingsBlocks*>(graph);
    return blocks != nullptr ? blocks->GetSettingsRecord() : std::span<BYTE>{};
}

template <class Graph>
// What the time slider takes from a graph by its family's rule.
SliderSource SliderSourceOf(CMvxMainFrame& frame, const SliderRule& rule, Graph* graph) {
    SliderSource source;
    if (rule.step == SliderStep::kNone) return source;
    source.position = graph->GetTimePosition();
    // The frame settings lie inside the record, not at its start.
    const std::span<BYTE> record = SettingsRecord(graph);
    switch (rule.step) {
        case SliderStep::kGraph:
            source.step = graph->GetTimeStep();
            break;
        case SliderStep::kSamplePeriod:
            source.step = RateToPeriodMs(GetMvxApp()->currentDataManager->GetMaxSamplingRate());
            break;
        case SliderStep::kLineFrames:
            if (record.size() >= rule.frameRecord + 24)
                source.step = frame.GetFrameStepTime(record.data() + rule.frameRecord);
            break;
        case SliderStep::kSizedFrames:
            if (record.size() >= rule.frameRecord + 16)
                source.step = frame.GetFrameStepTime2(record.data() + rule.frameRecord);
            break;
        case SliderStep::kNone:
            break;
    }
    int count = 0;
    if (rule.range == SliderRange::kNone ||
        !graph->GetAnalysisRange(&source.rangeStart, &source.rangeEnd, &count))
        return source;
    source.analysisRange = true;
    source.frameCount = rule.range == SliderRange::kSpanCount
                            ? SliderFrameCount(source.rangeStart, source.rangeEnd, source.step)
                            : count;
    return source;
}

}  // namespace

void CMvxMainFrame::UpdateTitle() {
    CMvxApp* app = GetMvxApp();
    std::string title = FormatVersionTitle();
    if (app == nullptr) {
        SetWindowText(title);
        return;
    }
    CLxDataManager* manager = app->currentDataManager;
    const int state = manager->GetStateFlags();
    if ((state & kStateConditionOpen) != 0) {
        const bool isTemplate = manager->GetCondFileExtString().rfind("MXT", 0) == 0;
        title += std::string("[ ") + (isTemplate ? "ﾃﾝﾌﾟﾚｰﾄ" : "試験条件") + " : " +
                 manager->GetTestCodeString() + " - " + ViewName(app->currentViewSet->GetCurrentView()) +
                 " ]";
    }
    if ((state & kStateTriggerRecording) != 0)
        title += " [ トリガー中 ]";
    else if ((state & kStateMonitoring) != 0)
        title += (state & kStateAnalogOutput) != 0 ? " [ ｱﾅﾛｸﾞ出力 モニタ中 ]" : " [ モニタ中 ]";
    if ((state & kStateMonitoring) != 0 && app->displayPaused != 0) title += " ●";
    SetWindowText(title);
}

void CMvxMainFrame::UpdateBufferStatus() {
    CMvxApp* app = GetMvxApp();
    if (app == nullptr || m_wndStatusBar.m_hWnd == nullptr) return;
    CLxDataManager* manager = app->currentDataManager;
    std::string text = kBlankPane;
    if ((manager->GetStateFlags() & kStateMonitoring) != 0) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, " %dsec : %3d%% ", manager->GetRingSeconds(),
                      static_cast<int>(manager->GetRingBuffer().GetUsagePercent()));
        text = buffer;
    }
    SetPaneFitting(m_wndStatusBar, kBufferPane, text);
}

void CMvxMainFrame::UpdateTimeStatus() {
    CMvxApp* app = GetMvxApp();
    if (app == nullptr || m_wndStatusBar.m_hWnd == nullptr) return;
    CLxDataManager* manager = app->currentDataManager;
    std::string text = kBlankPane;
    const std::int64_t records = manager->GetChanDataCount();
    // The recorded time of MO (PC card) recording: 16-bit samples of every channel record.
    if (manager->moRecording != 0 && (manager->GetStateFlags() & kStateMonitoring) != 0 && records > 0) {
        const std::int64_t samples = manager->moByteCount / (2 * records);
        const double period = RateToPeriodMs(manager->GetMaxSamplingRate());
        const auto seconds =
            static_cast<std::int64_t>(std::trunc(static_cast<double>(samples) * period * 0.001));
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, " %s : %d:%02d:%02d ", "MO (PCｶｰﾄﾞ)",
                      static_cast<int>(seconds / 3600), static_cast<int>(seconds % 3600 / 60),
                      static_cast<int>(seconds % 60));
        text = buffer;
    }
    SetPaneFitting(m_wndStatusBar, kTimePane, text);
}

void CMvxMainFrame::ShowShortDataNote() {
    CMvxApp* app = GetMvxApp();
    if (app == nullptr || m_wndStatusBar.m_hWnd == nullptr) return;
    CLxDataManager* manager = app->currentDataManager;
    const CDataManager::ShortDataFileNote& note = manager->GetShortDataFileNote();
    if (note.headerCount < 0 || (manager->GetStateFlags() & kStateDataOpen) == 0) {
        if (m_bShortDataNoteShown) SetMessageText(plat::LoadString(kIdleMessageId));
        m_bShortDataNoteShown = false;
        return;
    }
    char text[160];
    std::snprintf(text, sizeof text, "データファイルがヘッダーより短いため、%d行のうち%d行を読み込みました",
                  note.headerCount, note.rowsRead);
    SetMessageText(text);
    m_bShortDataNoteShown = true;
}

void CMvxMainFrame::UpdateTimeText(double ms) {
    const int s = static_cast<int>(std::trunc(ms * 0.001));
    if (s == m_nShownSeconds) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", s / 3600, s % 3600 / 60, s % 60);
    m_wndTimeBar.timeText.SetText(text);
    m_nShownSeconds = s;
}

void CMvxMainFrame::UpdateTimeBarColors() {
    CMvxApp* app = GetMvxApp();
    if (app == nullptr) return;
    if ((app->currentDataManager->GetStateFlags() & kStateTriggerRecording) == 0) {
        // Colours other than the system's ones ask for the normal look (the bar font and the
        // system colours); the system colours themselves would leave the recording look on.
        m_wndTimeBar.SetTimeLabelStyle(false, &m_fontBar, 0, 0);
        return;
    }
    const int trigger = app->TriggerState().load();
    if (trigger == kTriggerWaitingStart)
        m_wndTimeBar.SetTimeLabelStyle(true, &m_fontBarBold, app->TriggerWait_BackColor,
                                       app->TriggerWait_FontColor);
    else if (trigger >= kTriggerAccepted && trigger <= kTriggerWritingPost)
        m_wndTimeBar.SetTimeLabelStyle(true, &m_fontBarBold, app->TriggerSave_BackColor,
                                       app->TriggerSave_FontColor);
}

void CMvxMainFrame::UpdateDisplays() {
    CMvxApp* app = GetMvxApp();
    if (m_bDisplayBusy != 0 || app == nullptr) return;
    m_bDisplayBusy = 1;
    // The measurement thread changes the figures under the data mutex: one locked copy serves
    // the time text and the file bar alike. A copy that could not be had leaves both as shown.
    CDataFileManager::RecordingFigures figures;
    if (app->currentDataManager->CopyRecordingFigures(figures)) {
        UpdateTimeText(figures.recordingTime);
        UpdateTriggerCount(figures);
    }
    UpdateTitle();
    UpdateTimeBarColors();
    UpdateBufferStatus();
    UpdateTimeStatus();
    m_bDisplayBusy = 0;
}

double CMvxMainFrame::GetFrameStepTime(const BYTE* settings) {
    if (settings == nullptr) return 1.0;
    // Channel id, spectral lines, ..., the overlap in percent in the sixth word.
    const std::span<const BYTE> bytes(settings, 24);
    const int n = static_cast<int>(std::trunc(ReadInt32At(bytes, 4) * 2.56));
    return FrameStepOf(GetMvxApp()->currentDataManager, ReadInt32At(bytes, 0), n, ReadInt32At(bytes, 20));
}

double CMvxMainFrame::GetFrameStepTime2(const BYTE* settings) {
    if (settings == nullptr) return 1.0;
    // Channel id, ..., the frame size itself in the third word and the overlap in the fourth.
    const std::span<const BYTE> bytes(settings, 16);
    return FrameStepOf(GetMvxApp()->currentDataManager, ReadInt32At(bytes, 0), ReadInt32At(bytes, 8),
                       ReadInt32At(bytes, 12));
}

SliderSource CMvxMainFrame::GetSliderSource(const ViewKind& kind, CViewGraph* view) {
    // What the slider follows is the graph's family's rule: the view's, or a multi view's
    // selected pane's.
    if (kind.viewType != kViewMulti) {
        const GraphKindDescriptor* shown = GraphFamilies().FindView(kind.viewType);
        return shown != nullptr ? SliderSourceOf(*this, shown->slider, view) : SliderSource{};
    }
    CGraph2D* pane = SelectedPaneOf(view);
    const GraphKindDescriptor* shown = pane != nullptr ? GraphFamilies().FindPane(kind.paneType) : nullptr;
    return shown != nullptr ? SliderSourceOf(*this, shown->slider, pane) : SliderSource{};
}

void CMvxMainFrame::UpdateTimeSlider() {
    CMvxApp* app = GetMvxApp();
    if (app == nullptr) return;
    CLxDataManager* manager = app->currentDataManager;
    char length[MAX_PATH] = {};
    manager->GetDataLengthText(length);
    m_wndTimeBar.timeText.SetText(length);
    CViewGraph* view = app->currentViewSet->GetCurrentView();
    if (view == nullptr) return;
    const SliderSource source = GetSliderSource(GetViewKind(*app->currentViewSet), view);
    // A range whose step cannot divide it has no positions: the slider runs over the whole data.
    if (source.analysisRange && IsUsableStep(source.step))
        ApplyRangeScale(m_wndTimeBar, source);
    else
        ApplyWholeDataScale(m_wndTimeBar, manager->GetDataLength(), manager->GetMaxSamplingRate(),
                            source.step);
    PlaceAtSourcePosition(m_wndTimeBar, source.position);
    if (m_wndTimeBar.slider.m_hWnd != nullptr) {
        m_wndTimeBar.slider.SetRange(0, m_wndTimeBar.maxPosition, FALSE);
        m_wndTimeBar.slider.SetPos(m_wndTimeBar.position);
    }
}

void CMvxMainFrame::PostTimeBarPosition() {
    if (m_wndTimeBar.slider.m_hWnd != nullptr) m_wndTimeBar.slider.SetPos(m_wndTimeBar.position);
    PostMessage(kMsgTimePosition, PackTime(m_wndTimeBar.postedTime), m_wndTimeBar.position);
}

void CMvxMainFrame::OnPrevFrame() {
    StepFrame(m_wndTimeBar, -1);
    PostTimeBarPosition();
}

void CMvxMainFrame::OnNextFrame() {
    StepFrame(m_wndTimeBar, 1);
    PostTimeBarPosition();
}
