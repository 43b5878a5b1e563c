/*
 * Manages everything of the bar graph but its drawing: settings, page combo, slot records and cell
 * rectangles. Initialize lays out the cells, creates the combo and fills the records; later
 * notices repeat only the parts they affect. The order matters: FillPageCombo sets the page count,
 * SelectPageCombo checks the stored page against it, and BuildBarRecords then reads the channels
 * of that page. The time position applies to recorded data and stays unchanged while monitoring
 * runs.
 */
#include "graph/timeseries/bar_graph.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/condition/amp_ids.h"
#include "data/util/channel_id.h"
#include "graph/core/draw_util.h"
#include "graph/core/graph_context.h"
#include "graph/core/notice_codes.h"
#include "manager/lx_channel_range.h"
#include "manager/lx_data_manager.h"
#include "manager/view_types.h"
#include "platform/dc.h"
#include "platform/gui/controls.h"

namespace {

constexpr UINT kComboStyle = CBS_DROPDOWNLIST | WS_VSCROLL | WS_CHILD | WS_VISIBLE;

// Modules that hold no input channels of the measured list.
bool IsOutputOrAbsentModule(int ampId) {
    return ampId == kLxAmpDcOut || ampId == kLxAmpAo100Out || ampId == 0xFFFF;
}

}  // namespace

// Pages count from 0 but the text counts from 1: page 1 with 16 channels reads "17 - 32".
std::string FormatBarPageText(int page, int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%d - %d", page * n + 1, (page + 1) * n);
    return text;
}

int HighestMeasuredChannelIndex(CDataManager* dm) {
    int highest = -1;
    const int count = dm ? dm->GetChanDataCount() : 0;
    for (int i = 0; i < count; ++i) {
        const ChanData* data = dm->GetChanData(i);
        if (data && data->type == 0) highest = std::max(highest, GetChannelIndex(data->chanIndex));
    }
    return highest;
}

CBarGraph::CBarGraph(BYTE flags, CWnd* hostView)
    : CViewGraph("ﾊﾞｰｸﾞﾗﾌ", kViewBarGraph, kFamilyNone, 0, flags, hostView) {
    record_.paneType[0] = 1;
}

CBarGraph::~CBarGraph() {
    // The window is destroyed while the combo object still exists; the member's own destruction
    // frees the object afterwards.
    if (combo_) combo_->DestroyWindow();
}

RECT* CBarGraph::GetPlotRect(RECT* rect) {
    const int cw = charSize_.cx;
    const int ch = charSize_.cy;
    // The space left at the top holds the page combo, which LayoutBars places relative to this
    // rectangle. The two must change together: 4 character heights here and 3 back there put the
    // combo 1 height below the graph's top.
    if (ChannelsPerPage() == 16) {
        *rect = RECT{rect_.left + 2 * cw, rect_.top + 4 * ch, rect_.right - 2 * cw, rect_.bottom - ch};
    } else {
        *rect = RECT{rect_.left + 2 * cw, rect_.top + 2 * ch, rect_.right - 2 * cw,
                     static_cast<int>(rect_.bottom - 0.5 * ch)};
    }
    return rect;
}

int CBarGraph::LoadSettings(plat::File* file, const char* version, const ViewRecord&) {
    if (!file || !file->Read(&settings_, sizeof settings_)) return -1;
    // The versions are compared as text, and 1.07c itself still counts as old. Files up to it get
    // peak hold switched off whatever the block holds.
    if (version && std::strcmp(version, "1.07c") <= 0) settings_.peakHoldOff = 1;
    // Only 16 or 32 bars fit the slots.
    if (settings_.channelsPerPage < kBarSlotCount) settings_.channelsPerPage = 16;
    // Together with the line above, this leaves just two values: 20 becomes 16 and 40 becomes 32.
    // The layout and the slot arrays rely on that. The page index is checked later, in
    // SelectPageCombo.
    if (settings_.channelsPerPage > kBarSlotCount) settings_.channelsPerPage = kBarSlotCount;
    return 0;
}

int CBarGraph::SaveSettings(plat::File* file) {
    // The base class writes its part first, so the settings block follows it in the file.
    if (CViewGraph::SaveSettings(file) != 0) return -1;
    return file->Write(&settings_, sizeof settings_) ? 0 : -1;
}

bool CBarGraph::IsBusy() const {
    return IsGraphMonitoring();
}

void CBarGraph::Initialize() {
    font_.DeleteObject();
    font_.CreateFont(charSize_.cy, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH,
                     "ＭＳ ゴシック");
    // The layout has to come before the combo is created, because it sets comboRect_.
    LayoutBars();
    if (!combo_ && hostView_ && hostView_->GetSafeHwnd()) {
        auto combo = std::make_unique<CComboBox>();
        // The combo is kept only if its window was created. Otherwise combo_ stays null, which the
        // other methods check, and a further Initialize tries again.
        if (combo->Create(kComboStyle, comboRect_, hostView_, kBarPageComboId)) {
            combo->SetFont(&font_, TRUE);
            combo_ = std::move(combo);
        }
    }
    FillPageCombo();
    SelectPageCombo();
    BuildBarRecords();
    initialized_ = true;
}

void CBarGraph::FillPageCombo() {
    if (combo_) combo_->ResetContent();
    const int n = ChannelsPerPage();
    // As many pages as the highest channel index needs, rounded up.
    const int highest = HighestMeasuredChannelIndex(GetGraphDataManager());
    pageCount_ = std::max(1, (highest + n - 1) / n);
    if (!combo_) return;
    for (int p = 0; p < pageCount_; ++p) combo_->AddString(FormatBarPageText(p, n));
}

void CBarGraph::SelectPageCombo() {
    // A stored page may no longer exist once the number of channels has changed; the first page is
    // shown then. This check also works without a combo.
    if (settings_.pageIndex < 0 || settings_.pageIndex >= pageCount_) settings_.pageIndex = 0;
    if (combo_ && combo_->SetCurSel(settings_.pageIndex) == CB_ERR) {
        settings_.pageIndex = 0;
        combo_->SetCurSel(0);
    }
}

// Returns the channel id of the module's measured channel number index, counted from 0 in the data
// manager's order, or -1 if the module has fewer. Entries without a channel record are not
// counted.
int CBarGraph::FindModuleChannel(int module, int index) {
    CDataManager* dm = GetGraphDataManager();
    if (!dm || index < 0) return -1;
    int seen = 0;
    const int count = dm->GetChanDataCount();
    for (int i = 0; i < count; ++i) {
        const ChanData* data = dm->GetChanData(i);
        if (!data || data->type != 0) continue;
        const ChanInfo* info = dm->GetChanInfo(data->chanInfoIndex);
        if (!info || info->SlotNum != module) continue;
        if (seen++ == index) return data->chanIndex;
    }
    return -1;
}

void CBarGraph::BuildBarRecords() {
    // All slots are emptied first, so every slot skipped below stays at channelId -1. This also
    // restarts the peak hold of each bar.
    for (BarRecord& bar : bars_) bar = BarRecord{};
    CDataManager* dm = GetGraphDataManager();
    auto* lx = dynamic_cast<CLxDataManager*>(dm);
    const LxMeasCond* cond = lx ? lx->GetLxMeasCond() : nullptr;
    if (!cond || !cond->pMchanInfo) return;
    const int n = ChannelsPerPage();
    for (int k = 0; k < n; ++k) {
        // q is the place in the measured channel list: page 1 with 16 channels and slot 3 gives
        // 19. The 64-bit type keeps the product from overflowing.
        const long long q = static_cast<long long>(settings_.pageIndex) * n + k;
        if (q >= cond->numOfMchannel) break;
        const LxChanInfo& entry = cond->pMchanInfo[q];
        const int m = entry.SlotNum;
        if (m < 0 || m >= cond->numOfModule || !cond->pModInfo) continue;
        // Turns the place in the list into a place within the module by taking off the channels of
        // the modules before it. With 8 channels each in modules 0 and 1, place 19 in module 2
        // becomes 3. Output and absent modules take no places in the list and are not subtracted.
        // This needs a list ordered by module.
        long long j = q;
        for (int i = 0; i < m; ++i) {
            if (!IsOutputOrAbsentModule(cond->pModInfo[i].AmpID)) j -= cond->pModInfo[i].numOfChannel;
        }
        // A place that is negative or too large for an int leaves the slot empty.
        const int channelId = j < 0 || j > 0x7FFFFFFF ? -1 : FindModuleChannel(m, static_cast<int>(j));
        if (channelId < 0) continue;
        const int dataIndex = dm->FindChanData(channelId);
        if (dataIndex < 0) continue;
        const ChanData* data = dm->GetChanData(dataIndex);
        const ChanInfo* info = data ? dm->GetChanInfo(data->chanInfoIndex) : nullptr;
        if (!info) continue;
        BarRecord& bar = bars_[k];
        bar.channelId = channelId;
        bar.chanDataIndex = dataIndex;
        // The length is bounded by the array's size, so a name that fills its array without a
        // terminator is still read correctly.
        bar.name.assign(info->name, strnlen(info->name, sizeof info->name));
        bar.unit.assign(info->unit, strnlen(info->unit, sizeof info->unit));
        bar.signal = info->signal;
        // The scaling applies only when euConvFlag is 0. With a factor of 2 and an offset of 5,
        // limits of -10 and 10 become -15 and 25.
        const double factor = info->euConvFlag == 0 ? info->euConvA : 1.0;
        const double offset = info->euConvFlag == 0 ? info->euConvB : 0.0;
        const LxRangeLimits limits = LxChannelRangeLimits(cond->pModInfo[m], &entry, info->rangeID);
        bar.lower = limits.lower * factor + offset;
        bar.upper = limits.upper * factor + offset;
        // Both orders are tested because a negative factor swaps the limits: -5 and 10 times -1
        // give 5 and -10.
        bar.zeroFlag = (bar.lower < 0 && bar.upper > 0) || (bar.upper < 0 && bar.lower > 0) ? 1 : 0;
        bar.alarmFlag = info->alarmFlag;
        bar.alarmHighLow = info->alarmHighLow;
        bar.alarmLevel = info->alarmLevel;
        bar.alarmBit = info->alarmDigitalBits;
    }
}

// The record is looked up by index on each call, and the bar keeps no pointer to it.
const ChanInfo* CBarGraph::FindBarChanInfo(const BarRecord& bar) const {
    if (bar.channelId < 0) return nullptr;
    CDataManager* dm = GetGraphDataManager();
    if (!dm) return nullptr;
    const ChanData* data = dm->GetChanData(bar.chanDataIndex);
    return data ? dm->GetChanInfo(data->chanInfoIndex) : nullptr;
}

void CBarGraph::LayoutBars() {
    RECT p;
    GetPlotRect(&p);
    const int cw = charSize_.cx;
    const int ch = charSize_.cy;
    const int n = ChannelsPerPage();
    const bool sixteen = n == 16;
    comboRect_.left = p.left;
    comboRect_.top = sixteen ? p.top - 3 * ch : static_cast<int>(p.top - 1.5 * ch);
    comboRect_.right = comboRect_.left + 14 * cw;
    comboRect_.bottom = comboRect_.top + ch;
    // Both layouts have 8 columns, with 2 rows for 16 bars and 4 rows for 32, so the fixed 8 in
    // the loop holds for either. Slot 10 lands in column 2 of row 1.
    const int columns = sixteen ? 8 : n / 4;
    const int rows = sixteen ? 2 : 4;
    const int colW = (p.right - p.left) / columns;
    const int rowH = (p.bottom - p.top) / rows;
    for (int i = 0; i < n; ++i) {
        const int l = p.left + (i % 8) * colW;
        const int t = p.top + (i / 8) * rowH;
        const int r = l + colW;
        const int b = t + rowH;
        const int d = (r - l) / 3;
        // With 16 bars the unit starts one line lower to make room for the alarm text. With 32
        // bars the alarm text's rectangle coincides with the unit's, so it must not be drawn
        // there.
        const int T = t + (sixteen ? 4 : 3) * ch;
        const int Y = static_cast<int>(T + 1.5 * ch);
        BarCellLayout& cell = cells_[i];
        cell.label = RECT{l + cw, t + ch, r - cw, t + 2 * ch};
        cell.value = RECT{l + cw, t + 2 * ch, r - cw, t + 3 * ch};
        cell.alarmText = RECT{l + cw, t + 3 * ch, r - cw, t + 4 * ch};
        cell.unit = RECT{l + cw, T, r - cw, T + ch};
        cell.upperLimit = RECT{l + cw, Y, r - cw, Y + ch};
        // The bar takes the middle third of the cell: in a cell 90 pixels wide it runs from 30 to
        // 60, and the level marks start at its right edge.
        cell.frame = RECT{l + d, Y + ch, r - d, b - ch};
        cell.lowerLimit = RECT{l + cw, b - ch, r - cw, b};
        cell.markers = RECT{r - d, Y + ch, r - d + 2 * cw, b - ch};
    }
}

// This graph draws no markers here; the call only hides the page combo.
void CBarGraph::DrawMarkers(CDC*, int) {
    if (initialized_ && combo_) combo_->ShowWindow(SW_HIDE);
}

int CBarGraph::OnMessage(const DisplayNotice& notice) {
    // The low byte of wParam carries the view type, so page notices meant for another view are
    // ignored.
    if (notice.code == kNoticeBarPageChanged && (notice.wParam & 0xFF) == kViewBarGraph) {
        const int selection = combo_ ? combo_->GetCurSel() : CB_ERR;
        // Without a combo or a selection the first page is taken. The records must be rebuilt
        // before the redraw, which would otherwise show the previous page's channels.
        settings_.pageIndex = selection < 0 ? 0 : selection;
        BuildBarRecords();
        RedrawNow();
    }
    return 0;
}

void CBarGraph::OnDataEvent(const DisplayNotice& notice) {
    // wParam carries the address of a double. The time is only stored here, while HandleNotice
    // also redraws for the same code.
    if (notice.code == kNoticeTimePosition && notice.wParam)
        SetTimePosition(*reinterpret_cast<const double*>(notice.wParam));
}

intptr_t CBarGraph::HandleNotice(const DisplayNotice& notice) {
    switch (notice.code) {
        case kNoticeDisplayChanged:
            // The channels may have changed, so pages, selection and records are rebuilt in this
            // order, even while monitoring.
            FillPageCombo();
            SelectPageCombo();
            BuildBarRecords();
            RedrawNow();
            break;
        case kNoticeTimePosition:
            if (IsBusy() || !notice.wParam) break;
            SetTimePosition(*reinterpret_cast<const double*>(notice.wParam));
            RedrawNow();
            break;
        case kNoticeDataSwitched:
        case kNoticeRefresh:
            // While monitoring, the redraw for recorded data is left out.
            if (IsBusy()) break;
            SetTimePosition(settings_.timePosition);
            RedrawNow();
            break;
        default:
            break;
    }
    return 0;
}

void CBarGraph::SetTimePosition(double time) {
    if (!IsBusy()) settings_.timePosition = time;
}
