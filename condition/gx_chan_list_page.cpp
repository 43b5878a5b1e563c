/*
 * Builds the channel table of the RO-1 dialog as text and shows it in a report list.
 * GxChanListRows makes one row per measured channel, then one per virtual channel; MeasuredCells
 * fills the cells that depend on the module type. The page only displays these rows: OnProperties
 * passes the selected channel ids to the channel dialog and rebuilds the whole list afterwards.
 * Column positions, headings and widths are three parallel lists that must stay in step.
 */
#include "condition/gx_chan_list_page.h"

#include "calc/line_text.h"
#include "condition/field_edit.h"
#include "condition/gx_channel_dlg.h"
#include "condition/gx_names.h"
#include "condition/list_rows.h"
#include "data/condition/amp_ids.h"
#include "data/util/channel_id.h"
#include "recorder/module_desc.h"

namespace {

constexpr int kColumnCount = 22;
// Column positions.
enum {
    kColOn,
    kColNo,
    kColName,
    kColRate,
    kColModule,
    kColSlot,
    kColRange,
    kColMisc1,
    kColMisc2,
    kColMisc3,
    kColXpc,
    kColUnit,
    kColEu,
    // The calibration block takes three cells from kColEu (12 to 14), so this is 15; the dB block
    // takes 16 and 17, and the last column is 21, which matches the count of 22.
    kColZero = kColEu + 3,
    kColDb,
    kColZeroDb = kColDb + 2,
    kColAlarm,
    kColAlarmType,
    kColAlarmLevel,
};

bool IsOneOf(int type, std::initializer_list<int> types) {
    for (int t : types)
        if (t == type) return true;
    return false;
}

// Writes the cells for one measured channel, then blanks those its module type does not have. A
// channel without a module gets type -1, and its rate and module cells stay empty.
void MeasuredCells(std::vector<std::string>& c, const GxMeasCond& cond, const GxChanInfo& chan, int row) {
    const GxModInfo* module = GxModuleOfChannel(cond, chan);
    const int type = module ? module->AmpID : -1;
    const auto desc = CreateModuleDesc(type);
    const int misc1 = chan.inputAux[0], misc2 = chan.inputAux[1], misc3 = chan.inputAux[2];
    if (module) {
        c[kColRate] = Ro1RateNameOfCode(module->sampID, cond.DevInfo.baseClockID);
        c[kColModule] = GxModuleName(*module);
    }
    // Slots are stored from 0 and shown from 1. Slot 2 in row 5 shows "3 - B", since odd rows are
    // B; the own-name type shows the row number instead, "3 - 6".
    c[kColSlot] = type == kGxModuleOwnName
                      ? FormatText("%d - %d", chan.SlotNum + 1, row + 1)
                      : FormatText("%d - %s", chan.SlotNum + 1, row % 2 == 0 ? "A" : "B");
    if (!IsOneOf(type, {kGxModuleAo, kGxModuleDio, kGxModuleCan}))
        c[kColRange] = DescText(desc->GetRangeNameOfCode(chan.rangeID));

    if (type == kGxModuleMc) c[kColMisc1] = DescText(desc->GetFilterName(misc1));
    if (IsOneOf(type, {kGxModuleDio, kGxModulePc})) c[kColMisc1] = DescText(desc->GetOption1Name(misc1));
    if (type == kGxModuleFv) c[kColMisc1] = chan.rangeID >= 6 ? DescText(desc->GetOption1Name(misc1)) : "-";

    if (IsOneOf(type, {kGxModulePa, kGxModuleDio, kGxModuleSt, kGxModuleSt5, kGxModulePat}))
        c[kColMisc2] = DescText(desc->GetOption2Name(misc2));
    if (type == kGxModuleFv) c[kColMisc2] = FormatText("%d", misc2);
    // The stored value is one less than the divider, so 9 shows as 10; the channel dialog converts
    // the same way.
    if (type == kGxModulePc) c[kColMisc2] = FormatText("%d", misc2 + 1);

    if (type == kGxModuleFv) c[kColMisc3] = FormatText("%d", misc3);
    if (type == kGxModulePc) c[kColMisc3] = misc3 == 0 ? std::string("TotalMode") : FormatText("%d", misc3);
    if (IsOneOf(type, {kGxModulePa, kGxModulePat})) c[kColMisc3] = misc3 != 0 ? "ON" : "OFF";

    if (IsOneOf(type, {kGxModuleMc, kGxModuleCh})) c[kColXpc] = FormatText("%g", +chan.calCoef);

    // This fills the shared calibration cells whatever the type, so the clearing below has to
    // follow it.
    FillCalibrationCells(c, kColEu, chan);
    const bool noEu = IsOneOf(type, {kGxModuleDio, kGxModuleCan, kGxModuleOwnName});
    for (int i = kColEu; noEu && i < kColEu + 3; ++i) c[i].clear();
    if (IsOneOf(type, {kGxModuleDio, kGxModuleFv, kGxModuleCan, kGxModuleOwnName})) c[kColZero].clear();
    // Only the listed types keep their dB cells, and MC among them loses just the 0dB cell.
    if (!IsOneOf(type, {kGxModuleDc, kGxModuleAo, kGxModuleMc, kGxModulePa, kGxModuleCh, kGxModulePat})) {
        for (int i = kColDb; i <= kColZeroDb; ++i) c[i].clear();
    } else if (type == kGxModuleMc) {
        c[kColZeroDb].clear();
    }
    if (IsOneOf(type, {kGxModuleCan, kGxModuleOwnName})) {
        for (int i = kColAlarm; i <= kColAlarmLevel; ++i) c[i].clear();
    } else if (type == kGxModuleDio && chan.alarmFlag == 0) {
        // The digital alarm shows a direction, -1 being low, and a bit number in place of a level.
        c[kColAlarmType] = chan.alarmHighLow == -1 ? "低" : "高";
        c[kColAlarmLevel] = FormatText("%d", +chan.alarmDigitalBits);
    }
}

}  // namespace

// The unit is chosen before rounding to four digits: 51200 gives "51.2kHz", while 999.99 gives
// "1000Hz" and not "1kHz".
std::string FormatFrequency(double hz) {
    if (hz < 1000.0) return FormatText("%.4gHz", hz);
    if (hz < 1000000.0) return FormatText("%.4gkHz", hz / 1000.0);
    return FormatText("%.4gMHz", hz * 0.000001);
}

std::vector<std::string> GxChanListHeadings() {
    return {"ON/OFF", "No.",      "ﾁｬﾈﾙ名", "ｻﾝﾌﾟﾘﾝｸﾞ", "ﾓｼﾞｭｰﾙ名", "ｽﾛｯﾄNo.",      "ﾚﾝｼﾞ",  "Misc1",
            "Misc2",  "Misc3",    "xpc",    "単位",     "工学値",   "係数",         "ｵﾌｾｯﾄ", "0点補正",
            "dB校正", "Cal. SPL", "0dB",    "ｱﾗｰﾑ",     "ﾀｲﾌﾟ",     "しきい値(Bit)"};
}

std::vector<ChanListRow> GxChanListRows(const GxMeasCond& cond, const AfterInfo& after) {
    std::vector<ChanListRow> rows;
    char name[16];
    for (int i = 0; cond.pMchanInfo && i < cond.numOfMchannel; ++i) {
        const GxChanInfo& chan = cond.pMchanInfo[i];
        ChanListRow row{chan.chanIndex, std::vector<std::string>(kColumnCount)};
        row.cells[kColOn] = OnOffText(chan.validFlag);
        row.cells[kColNo] = FormatChannelName(name, chan.chanIndex);
        row.cells[kColName] = FieldText(chan.name);
        row.cells[kColUnit] = FieldText(chan.unit);
        // The row count before push_back is this channel's row number, from 0.
        MeasuredCells(row.cells, cond, chan, static_cast<int>(rows.size()));
        rows.push_back(std::move(row));
    }
    // Virtual channels have no module, so their slot, range, calibration and alarm cells stay
    // empty.
    for (int i = 0; after.pVchanInfo && i < after.numOfVchannel; ++i) {
        const ChanInfo& chan = after.pVchanInfo[i];
        ChanListRow row{chan.chanIndex, std::vector<std::string>(kColumnCount)};
        row.cells[kColNo] = FormatChannelName(name, chan.chanIndex);
        row.cells[kColName] = FieldText(chan.name);
        row.cells[kColRate] = FormatFrequency(chan.samplingRate);
        row.cells[kColModule] = "Arithmetic";
        row.cells[kColUnit] = FieldText(chan.unit);
        rows.push_back(std::move(row));
    }
    return rows;
}

CGxChanListPage::CGxChanListPage() : CConditionPage(kGxChanListPageId) {
    AddControlNotify(kGxChanListProperties, BN_CLICKED, &CGxChanListPage::OnProperties);
    AddNotify(kGxChanList, NM_DBLCLK, &CGxChanListPage::OnListDoubleClick);
}

void CGxChanListPage::SetCondition(GxMeasCond* condition, AfterInfo* afterInfo) {
    condition_ = condition;
    afterInfo_ = afterInfo;
}

BOOL CGxChanListPage::OnInitDialog() {
    CConditionPage::OnInitDialog();
    // The control must be attached before columns can be added, and the columns must exist before
    // Refresh fills the rows.
    list_.SubclassDlgItem(kGxChanList, this);
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    static const int kWidths[kColumnCount] = {60, 40, 105, 60, 145, 60, 70, 50, 50, 50, 50,
                                              50, 50, 80,  80, 50,  50, 60, 80, 50, 50, 80};
    const std::vector<std::string> headings = GxChanListHeadings();
    for (int i = 0; i < kColumnCount; ++i) list_.InsertColumn(i, headings[i], LVCFMT_LEFT, kWidths[i]);
    Refresh();
    return TRUE;
}

void CGxChanListPage::Refresh() {
    // A call before the dialog window exists does nothing; OnInitDialog draws the list later.
    if (!condition_ || !afterInfo_ || !list_.GetSafeHwnd()) return;
    ShowChanListRows(list_, GxChanListRows(*condition_, *afterInfo_));
}

void CGxChanListPage::OnListDoubleClick(NMHDR*, LRESULT*) {
    OnProperties();
}

void CGxChanListPage::OnProperties() {
    if (!condition_ || !afterInfo_) return;
    const std::vector<int> ids = SelectedChannelIds(list_);
    if (ids.empty()) return;
    CGxChannelDlg dialog(this);
    dialog.SetChannels(condition_, afterInfo_, ids.data(), static_cast<int>(ids.size()));
    dialog.DoModal();
    // The dialog writes into the records themselves, so the rows are rebuilt whatever button
    // closed it.
    Refresh();
    list_.SetFocus();
}
