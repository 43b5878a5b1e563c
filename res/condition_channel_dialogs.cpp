// Templates of the LX channel settings dialog (201) and the engineering-unit and dB
// sub-dialogs (251 to 254). The channel dialog places its rows itself; the template only
// names the controls.
#include <iterator>

#include "condition/calibration_dlgs.h"
#include "condition/lx_channel_dlg.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"
#include "res/condition_dialogs.h"

namespace {

using K = DlgItemKind;
// Pick-only combo boxes: the user selects an entry but cannot type one. WS_VSCROLL gives the open
// list a scroll bar when it has more entries than fit.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// ES_AUTOHSCROLL lets the text run past the visible width of the box; without it, typing would
// stop at the right edge.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;
// The face name must keep its full-width letters exactly, since the font is looked up by this
// string. Win32 dialog units are derived from the dialog's font, so another face or size would
// also rescale the coordinates below.
const char kFont[] = "ＭＳ Ｐゴシック";

// Every control of the channel dialog starts at the top left: the dialog's layout moves the
// ones it shows onto their rows.
DlgItemTemplate Label(int id, const char* text) {
    // No style is passed, so a label takes no part in Tab movement. The channel dialog gives its
    // labels real ids instead of -1, because the layout has to find each one to move it. Some are
    // created with empty text, as the template holds no fixed caption for them.
    return {K::Static, id, text, 0, 0, 48, 8};
}
// The default style of 0 would leave a control out of the Tab order, so the calls below pass
// kEdit, kList or WS_TABSTOP explicitly.
DlgItemTemplate Value(K kind, int id, const char* text = "", DWORD style = 0) {
    // A combo box's height includes its opened list, hence 120 units; with 12 there would be no
    // room for the entries. Edits and check boxes get 12, their real height on the row.
    return {kind, id, text, 0, 0, 72, kind == K::ComboBox ? 120 : 12, style};
}
// Only for the small buttons that the layout places within rows. OK and cancel are written out in
// the table because they are larger (59 x 14) and have a fixed place at y 380.
DlgItemTemplate Button(int id, const char* text) {
    return {K::PushButton, id, text, 0, 0, 30, 13, WS_TABSTOP};
}

// Win32 creates the controls, and moves through them with Tab, in list order. Moving a control
// onto its row does not change that, so a new one belongs beside its neighbours on screen and not
// at the end. In the channel dialog the edge combo and the EU check box are spelled out because
// they are 48 units wide, not the 72 that Value gives. The four sub-dialogs are not built from the
// helpers: their coordinates are final.
const DlgTemplate kTemplates[] = {
    {kLxChannelDlgId,
     "チャネル設定",
     236,
     410,
     kFont,
     9,
     {Label(kChanOnLabel, "チャネル"),
      Value(K::CheckBox, kChanOnCheck, "ON", WS_TABSTOP),
      Label(kChanNameLabel, "名称"),
      Value(K::Edit, kChanNameEdit, "", kEdit),
      Label(kChanSubNameLabel, "名称2"),
      Value(K::Edit, kChanSubNameEdit, "", kEdit),
      Label(kChanUnitLabel, "単位"),
      Value(K::Edit, kChanUnitEdit, "", kEdit),
      Label(kChanDecimalsLabel, "小数点桁数"),
      Value(K::ComboBox, kChanDecimalsCombo, "", kList),
      Label(kChanRangeLabel, "レンジ"),
      Value(K::ComboBox, kChanRangeCombo, "", kList),
      Value(K::Edit, kChanCountTypeEdit, "", kEdit),
      Label(kChanCouplingLabel, ""),
      Value(K::ComboBox, kChanCouplingCombo, "", kList),
      Label(kChanPaLabel, ""),
      Value(K::ComboBox, kChanPaCombo, "", kList),
      Label(kChanWeightingLabel, "特性"),
      Value(K::ComboBox, kChanWeightingCombo, "", kList),
      Label(kChanLowpassLabel, ""),
      Value(K::ComboBox, kChanLowpassCombo, "", kList),
      Label(kChanExcitationLabel, ""),
      Value(K::ComboBox, kChanExcitationCombo, "", kList),
      Label(kChanGageLabel, ""),
      Value(K::Edit, kChanGageEdit, "", kEdit),
      Label(kChanTachoModeLabel, "計測モード"),
      Value(K::ComboBox, kChanTachoModeCombo, "", kList),
      Label(kChanThresholdLabel, "しきい値"),
      Value(K::ComboBox, kChanThresholdCombo, "", kList),
      {K::ComboBox, kChanEdgeCombo, "", 0, 0, 48, 60, kList},
      Label(kChanDividerLabel, "分周比"),
      Value(K::Edit, kChanDividerEdit, "", kEdit),
      Label(kChanAverageLabel, "移動平均"),
      Value(K::Edit, kChanAverageEdit, "", kEdit),
      Label(kChanPulseLabel, "ﾊﾟﾙｽ/回転"),
      Value(K::Edit, kChanPulseEdit, "", kEdit),
      {K::CheckBox, kChanEuCheck, "EU/V", 0, 0, 48, 10, WS_TABSTOP},
      Value(K::ComboBox, kChanCoefSourceCombo, "", kList),
      Label(kChanCoefLabel, "係数"),
      Value(K::Edit, kChanCoefEdit, "", kEdit),
      Button(kChanEuSetButton, "設定"),
      Label(kChanOffsetLabel, "ｵﾌｾｯﾄ"),
      Value(K::Edit, kChanOffsetEdit, "", kEdit),
      Button(kChanTedsButton, "TEDS"),
      Label(kChanZeroLabel, "0点補正"),
      Value(K::CheckBox, kChanZeroCheck, "ON", WS_TABSTOP),
      Label(kChanDbLabel, "dB校正"),
      Value(K::CheckBox, kChanDbCheck, "ON", WS_TABSTOP),
      Label(kChanCalSplLabel, "Cal. SPL(dB)"),
      Value(K::Edit, kChanCalSplEdit, "", kEdit),
      Label(kChanZeroDbLabel, "OdB"),
      Value(K::Edit, kChanZeroDbEdit, "", kEdit),
      Button(kChanDbSetButton, "設定"),
      Label(kChanAlarmCaption, "アラーム"),
      Label(kChanAlarmBarCaption, "（ﾊﾞｰｸﾞﾗﾌ）"),
      Value(K::CheckBox, kChanAlarmCheck, "ON", WS_TABSTOP),
      Label(kChanAlarmTypeLabel, "ﾀｲﾌﾟ"),
      Value(K::ComboBox, kChanAlarmTypeCombo, "", kList),
      Label(kChanAlarmLevelLabel, "しきい値"),
      Value(K::Edit, kChanAlarmLevelEdit, "", kEdit),
      {K::PushButton, IDOK, "OK", 101, 380, 59, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
      {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 166, 380, 59, 14, WS_TABSTOP}}},
    {kEuCoefDlgId,
     "工学値係数",
     225,
     50,
     kFont,
     9,
     {{K::Edit, kCalValueEdit, "", 10, 10, 50, 12, kEdit},
      {K::Static, kCalInputUnit, "", 62, 12, 30, 8},
      {K::Static, -1, "=", 95, 12, 8, 8},
      {K::Edit, kCalEuEdit, "", 105, 10, 50, 12, kEdit},
      {K::ComboBox, kCalPrefixCombo, "", 158, 10, 25, 80, kList},
      {K::Static, kCalOutputUnit, "", 186, 12, 30, 8},
      {K::PushButton, IDOK, "OK", 110, 30, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
      {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 165, 30, 50, 14, WS_TABSTOP}}},
    {kPulseEuDlgId,
     "工学値係数",
     225,
     124,
     kFont,
     9,
     {{K::Static, -1, "変換", 10, 10, 30, 8},
      {K::ComboBox, kPulseConversionCombo, "", 45, 8, 60, 40, kList},
      {K::Static, -1, "ｶｳﾝﾄ ﾀｲﾌﾟ", 10, 28, 40, 8},
      {K::Static, -1, "短", 55, 28, 10, 8},
      {K::Slider, kPulseSlider, "", 65, 26, 100, 14, WS_TABSTOP},
      {K::Static, -1, "長", 167, 28, 10, 8},
      {K::Edit, kPulseCountEdit, "", 180, 26, 30, 12, kEdit},
      {K::Static, -1, "ｹﾞｰﾄ時間", 10, 46, 40, 8},
      {K::Static, kPulseGateText, "", 65, 46, 50, 10},
      {K::Static, -1, "msec", 118, 46, 25, 8},
      {K::Edit, kPulsesEdit, "", 10, 64, 40, 12, kEdit},
      {K::Static, -1, "ﾊﾟﾙｽ /", 53, 66, 30, 8},
      {K::ComboBox, kPulseUnitCombo, "", 85, 64, 40, 80, kList},
      {K::Static, -1, "単位", 10, 84, 30, 8},
      {K::ComboBox, kPulseResultCombo, "", 45, 82, 40, 80, kList},
      {K::Static, kPulseSlash, "/", 88, 84, 8, 8},
      {K::ComboBox, kPulseTimeCombo, "", 98, 82, 50, 60, kList},
      {K::PushButton, IDOK, "OK", 110, 104, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
      {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 165, 104, 50, 14, WS_TABSTOP}}},
    {kDbValueDlgId,
     "dB校正",
     195,
     50,
     kFont,
     9,
     {{K::Edit, kDbValueEdit, "", 10, 10, 50, 12, kEdit},
      {K::ComboBox, kDbUnitCombo, "", 63, 10, 50, 60, kList},
      {K::Static, -1, "=", 116, 12, 8, 8},
      {K::Edit, kDbLevelEdit, "", 126, 10, 40, 12, kEdit},
      {K::Static, -1, "dB", 169, 12, 15, 8},
      {K::PushButton, IDOK, "OK", 80, 30, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
      {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 135, 30, 50, 14, WS_TABSTOP}}},
    {kDbSensitivityDlgId,
     "dB校正",
     150,
     50,
     kFont,
     9,
     {{K::Static, -1, "感度", 10, 12, 20, 8},
      {K::Edit, kDbSensitivityEdit, "", 32, 10, 50, 12, kEdit},
      {K::Static, -1, "mV/Pa", 85, 12, 30, 8},
      {K::PushButton, IDOK, "OK", 35, 30, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
      {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 90, 30, 50, 14, WS_TABSTOP}}},
};

}  // namespace

// Writes the count without a check, so the pointer must not be null. The count is taken from the
// array itself and follows when a template is added or removed.
const DlgTemplate* GetChannelDlgTemplates(std::size_t* count) {
    *count = std::size(kTemplates);
    // The table is static storage that the caller must not free. It is not built on first call, so
    // do not ask for it from another source file's static initialiser, whose order relative to
    // this one is not fixed.
    return kTemplates;
}
