/*
 * Builds the layouts of four small cursor and averaging dialogs as plain data: size, font and a
 * list of controls with positions and styles. One builder function per dialog returns its template
 * by value, and GetCalibrationDlgTemplates gathers the results into one array on its first call.
 * The code that runs a dialog reaches its controls by the ids of the header. Some ids have the
 * same number in different dialogs, such as 1045 and 1889, so they identify a control only within
 * its own dialog.
 */
#include "res/calibration_dialogs.h"

#include "platform/gui/controls.h"
#include "platform/gui/owner_drawn_static.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"

namespace {

using K = DlgItemKind;

// The two rows at y 40 and 58 each pair a cursor value with an engineering value. The pen statics
// are SS_OWNERDRAW with no text, so they show nothing until the dialog handles their draw message.
DlgTemplate CursorEuCoefDlg() {
    return {kIdCursorEuCoefDlg,
            "工学値変換係数 設定",
            206,
            116,
            "ＭＳ Ｐゴシック",
            9,
            {
                {K::Static, -1, "変換方法", 8, 10, 40, 8},
                {K::ComboBox, kIdEuMode, "", 52, 8, 70, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
                {K::Static, -1, "単位", 132, 10, 20, 8},
                {K::Edit, kIdEuUnit, "", 154, 8, 44, 12, ES_AUTOHSCROLL | WS_TABSTOP},
                {K::Static, -1, "ｶｰｿﾙ値", 52, 28, 60, 8},
                {K::Static, -1, "工学値", 126, 28, 60, 8},
                {K::Static, kIdEuPen1, "", 8, 42, 40, 8, SS_OWNERDRAW},
                {K::Edit, kIdEuInput1, "", 52, 40, 66, 12, ES_AUTOHSCROLL | WS_TABSTOP},
                {K::Edit, kIdEuOutput1, "", 126, 40, 72, 12, ES_AUTOHSCROLL | WS_TABSTOP},
                {K::Static, kIdEuPen2, "", 8, 60, 40, 8, SS_OWNERDRAW},
                {K::Edit, kIdEuInput2, "", 52, 58, 66, 12, ES_AUTOHSCROLL | WS_TABSTOP},
                {K::Edit, kIdEuOutput2, "", 126, 58, 72, 12, ES_AUTOHSCROLL | WS_TABSTOP},
                {K::PushButton, IDOK, "OK", 88, 94, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
                {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 148, 94, 50, 14, WS_TABSTOP},
            }};
}

// WS_GROUP on the first radio button opens the group and the second, without it, joins it. That
// makes the two exclude each other, so a radio button inserted between them must not carry
// WS_GROUP either.
DlgTemplate CursorDbCalDlg() {
    return {
        kIdCursorDbCalDlg,
        "dB校正値 設定",
        206,
        112,
        "ＭＳ Ｐゴシック",
        9,
        {
            {K::Static, -1, "dB校正値", 8, 10, 44, 8},
            {K::Edit, kIdDbStandard, "", 56, 8, 60, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            {K::Static, -1, "dB", 120, 10, 14, 8},
            {K::RadioButton, kIdDbCursor, "カーソル", 8, 30, 44, 10, WS_GROUP | WS_TABSTOP},
            {K::RadioButton, kIdDbManual, "手動", 56, 30, 40, 10},
            {K::Static, kIdDbPen, "", 8, 48, 40, 8, SS_OWNERDRAW},
            {K::Static, kIdDbPosition, "", 56, 48, 50, 8},
            {K::Static, -1, "Hz", 110, 48, 14, 8},
            {K::Edit, kIdDbValue, "", 56, 64, 60, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            {K::ComboBox, kIdDbValueKind, "", 122, 64, 44, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
            {K::PushButton, IDOK, "OK", 88, 90, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
            {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 148, 90, 50, 14, WS_TABSTOP},
        }};
}

// The buttons keep the spacing of the other three dialogs: the right one ends 8 units before the
// edge (122 + 50 = 172 of 180), with 10 units between the two.
DlgTemplate CursorPeakDlg() {
    return {kIdCursorPeakDlg,
            "ｶｰｿﾙ ﾋﾟｰｸ検出",
            180,
            70,
            "ＭＳ Ｐゴシック",
            9,
            {
                {K::Static, -1, "検索順", 8, 10, 60, 8},
                {K::ComboBox, kIdPeakOrder, "", 96, 8, 76, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
                {K::Static, -1, "ﾋﾟｰｸ検出係数 (ﾎﾟｲﾝﾄ)", 8, 28, 84, 8},
                {K::Edit, kIdPeakCoef, "", 96, 26, 40, 12, ES_AUTOHSCROLL | WS_TABSTOP},
                {K::PushButton, IDOK, "OK", 62, 48, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
                {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 122, 48, 50, 14, WS_TABSTOP},
            }};
}

// The label after the frame count has an id of its own, while the other captions share -1 and
// cannot be looked up one by one.
DlgTemplate AveragingDlg() {
    return {kIdAveragingDlg,
            "アベレージング設定",
            190,
            96,
            "ＭＳ Ｐゴシック",
            9,
            {
                {K::Static, -1, "方向", 8, 10, 50, 8},
                {K::ComboBox, kIdAvgDirection, "", 62, 8, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
                {K::Static, -1, "ｱﾍﾞﾚｰｼﾞﾝｸﾞ", 8, 28, 50, 8},
                {K::ComboBox, kIdAvgMode, "", 62, 26, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
                {K::Static, -1, "ｵｰﾊﾞｰﾗｯﾌﾟ", 8, 46, 50, 8},
                {K::Edit, kIdAvgOverlap, "", 62, 44, 30, 12, ES_AUTOHSCROLL | WS_TABSTOP},
                {K::Static, -1, "%", 94, 46, 8, 8},
                {K::Edit, kIdAvgFrames, "", 110, 44, 40, 12, ES_AUTOHSCROLL | WS_TABSTOP},
                {K::Static, kIdAvgFramesLabel, "ﾌﾚｰﾑ", 154, 46, 24, 8},
                {K::PushButton, IDOK, "OK", 72, 74, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
                {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 132, 74, 50, 14, WS_TABSTOP},
            }};
}

}  // namespace

// The array is a function-local static, so the returned pointer stays valid until the program ends
// and the caller must not free it. It carries no length: callers have to use
// kCalibrationDlgTemplateCount.
const DlgTemplate* GetCalibrationDlgTemplates() {
    // A new template needs the header's count raised with it. Too small a count does not compile,
    // while too large a one leaves empty entries at the end.
    static const DlgTemplate kTemplates[kCalibrationDlgTemplateCount] = {
        CursorEuCoefDlg(),
        CursorDbCalDlg(),
        CursorPeakDlg(),
        AveragingDlg(),
    };
    return kTemplates;
}
