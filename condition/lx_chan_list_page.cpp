/*
 * Builds the channel table of an LX condition and runs the page around it. LxChanListRows turns
 * the records into text rows in a fixed order: measured channels, outputs, tacho channels on the
 * models that list them apart, then virtual channels. Each row carries its channel id, and
 * OnProperties hands the ids of the selected rows to the settings dialog, then rebuilds the rows.
 * The monitor combos work the other way: Refresh and OnInitDialog fill them from the condition,
 * and Store writes them back.
 */
#include "condition/lx_chan_list_page.h"

#include "calc/line_text.h"
#include "condition/chan_list_cells.h"
#include "condition/field_edit.h"
#include "condition/list_rows.h"
#include "condition/lx_channel_dlg.h"
#include "condition/lx_names.h"
#include "data/condition/amp_ids.h"
#include "data/util/channel_id.h"
#include "platform/gui/controls.h"
#include "recorder/lx_amp.h"
#include "recorder/lx_catalogue.h"

namespace {

// The columns shared by all models. The heading list, the row width and the column widths in
// OnInitDialog must agree: 23 here, and 29 with the six tacho columns.
constexpr int kColumnCount = 23;

const char* Text(const char* name) {
    return name ? name : "";
}

bool IsTachoModel(const LxMeasCond& cond) {
    return cond.hardware == 2 || cond.hardware == 5;
}

// The strain unit a channel's range is read in.
const char* StrainUnitOf(const LxChanInfo& chan, const LxModInfo* module) {
    // Excitation code 0 decides before the module's unit setting is looked at, so such a channel
    // reads in V even where STunitID is not 0.
    if (chan.STexcitationID == 0) return "V";
    return module && module->STunitID != 0 ? "mV/V" : "uST";
}

std::string RangeText(const LxChanInfo& chan, const LxModInfo* module) {
    if (!module) return {};
    const int amp = module->AmpID;
    if (IsLxStrainAmp(amp)) {
        const char* unit = StrainUnitOf(chan, module);
        return Text(LxStStrRangeName(chan.rangeID, unit));
    }
    // SetAmpId takes one byte. Without this test a type of 65535 would be cut down to 255 and
    // looked up as another amplifier.
    if (amp < 0 || amp > 255) return {};
    CLxAmp lxAmp;
    lxAmp.SetAmpId(static_cast<unsigned char>(amp));
    return Text(lxAmp.GetRangeNameOfCode(chan.rangeID, chan.tachoInfo.modeID));
}

}  // namespace

const char* LxStStrRangeName(int code, const char* unit) {
    return LxStRangeName(LxStRangeIndexOfCode(code, unit), unit);
}

std::vector<std::string> LxChanListHeadings(const LxMeasCond& cond) {
    std::vector<std::string> headings = {"ON/OFF",   "No.",    "ﾁｬﾈﾙ名", "ﾓｼﾞｭｰﾙ名",   "ｽﾛｯﾄNo.",  "ﾚﾝｼﾞ",
                                         "ｶｯﾌﾟﾘﾝｸﾞ", "PA",     "特性",   "ﾛｰﾊﾟｽﾌｨﾙﾀｰ", "印加電圧", "ｹﾞｰｼﾞ率",
                                         "単位",     "工学値", "係数",   "ｵﾌｾｯﾄ",      "0点補正",  "dB校正",
                                         "Cal. SPL", "0dB",    "ｱﾗｰﾑ",   "ﾀｲﾌﾟ",       "しきい値"};
    // These six headings line up with cells 23 to 28, which LxChanListRows fills for tacho
    // channels.
    if (IsTachoModel(cond)) {
        for (const char* h : {"ﾀｺ測定ﾓｰﾄﾞ", "ﾀｲﾌﾟ", "しきい値", "分周比", "移動平均", "ﾊﾟﾙｽ/回転"})
            headings.push_back(h);
    }
    return headings;
}

std::vector<ChanListRow> LxChanListRows(LxMeasCond& cond, const AfterInfo& after) {
    const bool tachoModel = IsTachoModel(cond);
    const int columns = tachoModel ? kColumnCount + 6 : kColumnCount;
    std::vector<ChanListRow> rows;
    char name[16];
    // Appends a row and returns a reference to its cells. The next call may move the rows in
    // memory, so a reference must not be used after another row has been added.
    auto newRow = [&](int id) -> std::vector<std::string>& {
        rows.push_back({id, std::vector<std::string>(columns)});
        std::vector<std::string>& cells = rows.back().cells;
        cells[1] = FormatChannelName(name, id);
        return cells;
    };
    // Slot and position are counted from 0 and shown from 1, and the position starts again after
    // eight. Slot 1 with position 9 gives "2 - 2", since 9 % 8 + 1 is 2.
    auto slotText = [&](int slot, int position) { return FormatText("%d - %d", slot + 1, position % 8 + 1); };
    auto isTacho = [&](const LxChanInfo& chan) {
        const LxModInfo* module = LxModuleOfSlot(cond, chan.SlotNum);
        return module && module->AmpID == kLxAmpTacho;
    };
    for (int c = 0; c < cond.numOfMchannel; ++c) {
        const LxChanInfo& chan = cond.pMchanInfo[c];
        // On the tacho models these channels are left to the third loop, which knows their extra
        // columns. On other models they stay here as ordinary rows.
        if (tachoModel && isTacho(chan)) continue;
        const LxModInfo* module = LxModuleOfSlot(cond, chan.SlotNum);
        const int amp = module ? +module->AmpID : -1;
        // The row count is taken before the new row is added. It is the position for the slot
        // text, so skipped tacho channels do not count.
        const int row = static_cast<int>(rows.size());
        std::vector<std::string>& cells = newRow(chan.chanIndex);
        cells[0] = OnOffText(chan.validFlag);
        cells[2] = FieldText(chan.name);
        if (module && (IsLxInputAmp(amp) || amp == 65535)) cells[3] = LxModuleName(*module);
        cells[4] = slotText(chan.SlotNum, row);
        cells[5] = RangeText(chan, module);
        if (IsLxPaAmp(amp)) {
            cells[6] = Text(LxCouplingName(LxCouplingIndexOfCode(chan.couplingID)));
            // Coupling code 0 shows a dash for the current, in line with the settings dialog,
            // which locks the current combo for that code.
            cells[7] = chan.couplingID == 0 ? "-" : Text(LxPaCurrentName(LxPaCurrentIndexOfCode(chan.paID)));
            if (IsLxPa2Amp(amp)) cells[8] = Text(LxWeightingName(LxWeightingIndexOfCode(chan.PA2weightID)));
        }
        if (IsLxStrainAmp(amp)) {
            cells[9] = Text(LxLowpassName(LxLowpassIndexOfCode(chan.STfilterID)));
            cells[10] = Text(LxExcitationName(LxExcitationIndexOfCode(chan.STexcitationID)));
            cells[11] = chan.STexcitationID == 0 ? "-" : FormatText("%g", +chan.STgageFactor);
        }
        cells[12] = FieldText(chan.unit);
        FillCalibrationCells(cells, 13, chan);
    }
    for (int o = 0; o < cond.numOfOchannel; ++o) {
        // The reference is writable because the next line may correct the record, which is also
        // why the condition is not passed as const.
        OchanInfo& out = cond.pOchanInfo[o];
        if (out.rangeID <= 0) out.rangeID = 1;
        const LxModInfo* module = LxModuleOfSlot(cond, out.SlotNum);
        std::vector<std::string>& cells = newRow(out.chanIndex);
        cells[0] = module ? OnOffText(module->useFlag) : "";
        if (module && IsLxOutputAmp(module->AmpID)) cells[3] = LxModuleName(*module);
        cells[4] = slotText(out.SlotNum, o);
        cells[5] = Text(LxOutRangeNameOfCode(out.rangeID));
    }
    if (tachoModel) {
        for (int c = 0; c < cond.numOfMchannel; ++c) {
            const LxChanInfo& chan = cond.pMchanInfo[c];
            if (!isTacho(chan)) continue;
            const TachoInfo tacho = chan.tachoInfo;
            std::vector<std::string>& cells = newRow(chan.chanIndex);
            cells[0] = OnOffText(chan.validFlag);
            cells[2] = FieldText(chan.name);
            cells[3] = "TACHO";
            // In mode 0 rangeID is itself a number, entered as 0 to 255 in the settings dialog.
            // Mode 1 has no range, and the other modes look the code up in the table of their
            // mode.
            cells[5] = tacho.modeID == 0 ? FormatText("%d", +chan.rangeID)
                       : tacho.modeID == 1
                           ? std::string("-")
                           : std::string(Text(LxTachoRangeNameOfCode(tacho.modeID, chan.rangeID)));
            cells[12] = FieldText(chan.unit);
            FillCalibrationCells(cells, 13, chan);
            cells[23] = Text(LxTachoModeNameOfCode(tacho.modeID));
            cells[24] = tacho.tirgType == 0 ? "立上り" : "立下り";
            cells[25] = Text(LxTachoLevelNameOfCode(tacho.thresholdID));
            cells[26] = FormatText("%d", tacho.minlap);
            cells[27] = FormatText("%d", tacho.average);
            // The pulse count belongs to mode 4; the settings dialog stores 0 for the other modes.
            cells[28] = tacho.modeID == 4 ? FormatText("%d", tacho.pulse) : "-";
        }
    }
    // The pointer is tested in the loop condition, so a count without an array adds no rows.
    for (int v = 0; v < after.numOfVchannel && after.pVchanInfo; ++v) {
        const ChanInfo& chan = after.pVchanInfo[v];
        std::vector<std::string>& cells = newRow(chan.chanIndex);
        cells[2] = FieldText(chan.name);
        cells[3] = "Arithmetic";
        cells[12] = FieldText(chan.unit);
    }
    return rows;
}

CLxChanListPage::CLxChanListPage() : CConditionPage(kLxChanListPageId) {
    AddControlNotify(kChanListProperties, BN_CLICKED, &CLxChanListPage::OnProperties);
    AddNotify(kChanList, NM_DBLCLK, &CLxChanListPage::OnListDoubleClick);
}

void CLxChanListPage::SetCondition(LxMeasCond* condition, AfterInfo* afterInfo) {
    condition_ = condition;
    afterInfo_ = afterInfo;
}

BOOL CLxChanListPage::OnInitDialog() {
    CConditionPage::OnInitDialog();
    list_.SubclassDlgItem(kChanList, this);
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The headings depend on the condition's model, so SetCondition has to come before the page
    // window is created; otherwise the list gets no columns.
    if (condition_) {
        static const int kWidths[] = {60, 40, 105, 120, 60, 50, 70, 50, 50, 85, 70, 65, 50, 60, 80,
                                      80, 70, 65,  70,  80, 50, 50, 80, 80, 60, 60, 60, 70, 80};
        const std::vector<std::string> headings = LxChanListHeadings(*condition_);
        for (int i = 0; i < static_cast<int>(headings.size()); ++i)
            list_.InsertColumn(i, headings[i], LVCFMT_LEFT, kWidths[i]);
        // The range combo leaves out table position 0, so the value is raised to 1 before its
        // position is looked up.
        if (condition_->lxAuxValue < 1) condition_->lxAuxValue = 1;
        if (auto* ranges = DlgItem<CComboBox>(this, kChanMonitorRange)) {
            ranges->ResetContent();
            for (int i = 1; i < LxOutRangeCount(); ++i)
                AddComboItem(ranges, Text(LxMonitorRangeName(i)), LxMonitorRangeCode(i));
            // The list begins with table position 1, so the selection is one lower: table position
            // 3 is list position 2.
            ranges->SetCurSel(LxMonitorRangeIndexOfCode(condition_->lxAuxValue) - 1);
        }
    }
    Refresh();
    return TRUE;
}

void CLxChanListPage::RebuildRows() {
    if (!condition_ || !afterInfo_ || !list_.GetSafeHwnd()) return;
    ShowChanListRows(list_, LxChanListRows(*condition_, *afterInfo_));
}

void CLxChanListPage::Refresh() {
    if (!condition_ || !GetSafeHwnd()) return;
    RebuildRows();
    auto* monitor = DlgItem<CComboBox>(this, kChanMonitorChannel);
    if (!monitor) return;
    monitor->ResetContent();
    // The entry for no channel carries -1, the same value Store uses as its default for the
    // channel.
    AddComboItem(monitor, "NONE", -1);
    char name[16];
    for (int c = 0; c < condition_->numOfMchannel; ++c) {
        const LxChanInfo& chan = condition_->pMchanInfo[c];
        const LxModInfo* module = LxModuleOfSlot(*condition_, chan.SlotNum);
        if (!module || module->validFlag == 1) continue;
        AddComboItem(
            monitor,
            FormatText("%s %s", FormatChannelName(name, chan.chanIndex), FieldText(chan.name).c_str()),
            chan.chanIndex);
    }
    SelectComboData(monitor, condition_->lxAuxId, 0);
}

bool CLxChanListPage::Store() {
    // A page whose window was never created has no combos to read, so the condition keeps its
    // monitor values.
    if (!condition_ || !GetSafeHwnd()) return true;
    condition_->lxAuxId =
        static_cast<std::int32_t>(SelectedComboData(DlgItem<CComboBox>(this, kChanMonitorChannel), -1));
    condition_->lxAuxValue = static_cast<std::int32_t>(
        SelectedComboData(DlgItem<CComboBox>(this, kChanMonitorRange), condition_->lxAuxValue));
    return true;
}

void CLxChanListPage::OnListDoubleClick(NMHDR*, LRESULT*) {
    OnProperties();
}

void CLxChanListPage::OnProperties() {
    if (!condition_ || !afterInfo_) return;
    // Rows are passed on by channel id, because the order of the list differs from the order of
    // the records.
    const std::vector<int> ids = SelectedChannelIds(list_);
    if (ids.empty()) return;
    CLxChannelDlg dialog(this);
    dialog.SetChannels(condition_, afterInfo_, ids.data(), static_cast<int>(ids.size()));
    dialog.DoModal();
    // Only the rows are rebuilt. Refresh would also refill the monitor combo and select the stored
    // lxAuxId, dropping a choice that Store has not yet written.
    RebuildRows();
    list_.SetFocus();
}
