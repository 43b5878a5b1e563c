/*
 * Describes the dialogs for extracting data, showing it as a text table, playing it as sound and
 * setting up the environment. Each private function returns one finished template by value, and
 * GetExtractDlgTemplates gathers the results in a static array on its first call. Two of the
 * templates are child panels, sized to fit a reserved area in the extraction dialog. The array
 * length is fixed by a constant in the header, which RegisterDialogs uses as the count.
 */
#include "res/extract_dialogs.h"

#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"

namespace {

using K = DlgItemKind;

// The large label is a placeholder: its text says that the analysis parameter window appears
// there. At 180 by 40 units it has exactly the size of PeakPanel and FramePanel, and it has an id
// of its own so that code can look up its position. A larger panel needs a larger label here, and
// the buttons at y 78 moved down, since the label already ends at 70.
DlgTemplate ExtractionDlg() {
    return {
        kIdExtractionDlg,
        "ﾃﾞｰﾀ抽出",
        200,
        100,
        "ＭＳ Ｐゴシック",
        9,
        {
            {K::Static, -1, "抽出ﾃﾞｰﾀ", 10, 12, 40, 8},
            {K::ComboBox, kIdExtractionKind, "", 54, 10, 136, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
            {K::Static, kIdExtractionPlace, "解析ﾊﾟﾗﾒｰﾀWindow表示位置", 10, 30, 180, 40},
            {K::PushButton, IDOK, "OK", 84, 78, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
            {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 140, 78, 50, 14, WS_TABSTOP},
        }};
}

// A panel without caption or buttons, created as a child window through WS_CHILD. OK and Cancel
// belong to the dialog around it, so its value has to be read before the panel is destroyed.
DlgTemplate PeakPanel() {
    return {kIdExtractionPeakPanel,
            "",
            180,
            40,
            "ＭＳ Ｐゴシック",
            9,
            {
                {K::Static, -1, "ﾋﾟｰｸ検出係数 (ﾎﾟｲﾝﾄ)", 4, 8, 80, 8},
                {K::Edit, kIdPeakPanelCoef, "", 88, 6, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            },
            WS_CHILD};
}

// Has the same 180 by 40 size as PeakPanel so that either fits the same placeholder. The lower row
// ends at y 34, which leaves no room for a third row.
DlgTemplate FramePanel() {
    return {
        kIdExtractionFramePanel,
        "",
        180,
        40,
        "ＭＳ Ｐゴシック",
        9,
        {
            {K::Static, -1, "ﾌﾚｰﾑ長", 4, 6, 36, 8},
            {K::ComboBox, kIdFramePanelLength, "", 44, 4, 50, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
            {K::Static, -1, "ｵｰﾊﾞｰﾗｯﾌﾟ", 4, 24, 36, 8},
            {K::Edit, kIdFramePanelOverlap, "", 44, 22, 30, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            {K::Static, -1, "%", 76, 24, 8, 8},
            {K::Edit, kIdFramePanelCount, "", 100, 22, 30, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            {K::Static, -1, "ﾌﾚｰﾑ", 132, 24, 20, 8},
        },
        WS_CHILD};
}

// IDOK is labelled as save and IDCANCEL as close. As the default button, save is also what Enter
// triggers, and a handler for IDOK here deals with saving rather than with accepting settings.
// LVS_NOSORTHEADER makes the column headers plain titles that do not react to clicks.
DlgTemplate TextTableDlg() {
    return {kIdTextTableDlg,
            "データ",
            400,
            240,
            "ＭＳ Ｐゴシック",
            9,
            {
                {K::ListView, kIdTextTableList, "", 7, 7, 386, 206,
                 LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP},
                {K::PushButton, IDOK, "保存", 284, 219, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
                {K::PushButton, IDCANCEL, "閉じる", 343, 219, 50, 14, WS_TABSTOP},
            }};
}

// Only the first radio button has WS_TABSTOP, so Tab does not stop at each choice. As in the text
// table, IDOK means save and IDCANCEL close, while play and stop have ids of their own and so stay
// apart from the standard closing commands.
DlgTemplate SoundPlayDlg() {
    return {
        kIdSoundPlayDlg,
        "音再生",
        230,
        110,
        "ＭＳ Ｐゴシック",
        9,
        {
            {K::RadioButton, kIdSoundMono, "ﾓﾉﾗﾙ", 12, 10, 40, 10, WS_TABSTOP},
            {K::RadioButton, kIdSoundStereo, "ｽﾃﾚｵ", 60, 10, 40, 10},
            {K::Static, -1, "左チャネル", 12, 30, 44, 8},
            {K::ComboBox, kIdSoundLeft, "", 60, 28, 160, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
            {K::Static, -1, "右チャネル", 12, 48, 44, 8},
            {K::ComboBox, kIdSoundRight, "", 60, 46, 160, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
            {K::CheckBox, kIdSoundRepeat, "繰り返し再生", 12, 66, 80, 10, WS_TABSTOP},
            {K::PushButton, kIdSoundPlay, "再生(&P)", 10, 88, 48, 14, WS_TABSTOP},
            {K::PushButton, kIdSoundStop, "停止(&S)", 64, 88, 48, 14, WS_TABSTOP},
            {K::PushButton, IDOK, "保存(&V)", 118, 88, 48, 14, WS_TABSTOP},
            {K::PushButton, IDCANCEL, "閉じる(&C)", 172, 88, 48, 14, WS_TABSTOP},
        }};
}

// Lays out the settings in framed blocks from top to bottom. Half-width frames stand in two
// columns at x 7 and 186, each 170 wide, so the right one ends at 356 like the full-width frames
// (7 + 349). The five memo title boxes follow a step of 68 units, 14, 82, 150, 218 and 286, with a
// width of 64; a sixth would not fit in the frame.
DlgTemplate EnvSettingsDlg() {
    // A Custom item names its window class in the last field. Win32 can create such a control only
    // if the class is registered before the dialog opens, and the name must match that
    // registration exactly.
    const char* colorClass = "ColorCtrl";
    return {
        kIdEnvSettingsDlg,
        "環境設定",
        363,
        445,
        "ＭＳ Ｐゴシック",
        9,
        {
            {K::GroupBox, -1, "ﾌｫﾙﾀﾞ", 7, 4, 349, 62},
            {K::Static, -1, "ﾃﾝﾌﾟﾚｰﾄ", 14, 18, 44, 8},
            {K::Edit, kIdEnvTemplatePath, "", 60, 16, 232, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            {K::PushButton, kIdEnvTemplateBrowse, "参照...", 298, 15, 50, 14, WS_TABSTOP},
            {K::Static, -1, "ﾃﾞｰﾀ", 14, 34, 44, 8},
            {K::Edit, kIdEnvDataPath, "", 60, 32, 232, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            {K::PushButton, kIdEnvDataBrowse, "参照...", 298, 31, 50, 14, WS_TABSTOP},
            {K::CheckBox, kIdEnvFolderFlag, "試験コード毎にフォルダを作成", 60, 49, 160, 10, WS_TABSTOP},

            {K::GroupBox, -1, "ﾒﾓ ﾀｲﾄﾙ", 7, 70, 349, 46},
            {K::Edit, kIdEnvMemoTitle[0], "", 14, 82, 64, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            {K::Edit, kIdEnvMemoTitle[1], "", 82, 82, 64, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            {K::Edit, kIdEnvMemoTitle[2], "", 150, 82, 64, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            {K::Edit, kIdEnvMemoTitle[3], "", 218, 82, 64, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            {K::Edit, kIdEnvMemoTitle[4], "", 286, 82, 64, 12, ES_AUTOHSCROLL | WS_TABSTOP},

            {K::GroupBox, -1, "ｸﾞﾗﾌ", 7, 120, 170, 36},
            {K::Static, -1, "ｸﾞﾗﾌ背景色", 14, 136, 44, 8},
            {K::Custom, kIdEnvBackColor, "", 60, 134, 24, 12, WS_TABSTOP, colorClass},
            {K::Static, -1, "ｸﾞﾘｯﾄﾞ色", 96, 136, 40, 8},
            {K::Custom, kIdEnvGridColor, "", 140, 134, 24, 12, WS_TABSTOP, colorClass},

            {K::GroupBox, -1, "ﾊﾟﾙｽﾃﾞｰﾀ", 186, 120, 170, 36},
            {K::CheckBox, kIdEnvPulseAddition, "積算表示", 194, 136, 60, 10, WS_TABSTOP},
            {K::CheckBox, kIdEnvPulseTposZero, "トリガ位置 = 0", 262, 136, 80, 10, WS_TABSTOP},

            {K::Static, -1, "ﾋﾟｰｸ検出係数 (ﾎﾟｲﾝﾄ)", 14, 168, 90, 8},
            {K::Edit, kIdEnvPeakCoef, "", 110, 166, 40, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            {K::Static, -1, "dB校正ﾋﾞｭｰ 分割ﾊﾟﾀｰﾝ", 14, 186, 90, 8},
            {K::ComboBox, kIdEnvDbSplit, "", 110, 184, 70, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
            {K::Static, -1, "CSV 3Dﾃﾞｰﾀ出力形式", 14, 204, 90, 8},
            {K::ComboBox, kIdEnvCsvAxis3D, "", 110, 202, 90, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
            {K::Static, -1, "ﾌﾚｰﾑ解析位置", 14, 222, 90, 8},
            {K::ComboBox, kIdEnvFramePos, "", 110, 220, 70, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
            {K::CheckBox, kIdEnvMaxMin, "TY／ﾊﾞｰｸﾞﾗﾌ MAX/MIN表示", 14, 240, 140, 10, WS_TABSTOP},

            {K::GroupBox, -1, "XYグラフ", 7, 258, 349, 50},
            {K::Static, -1, "表示タイプ", 14, 274, 44, 8},
            {K::RadioButton, kIdEnvXyLine, "線", 62, 273, 30, 10, WS_TABSTOP},
            {K::RadioButton, kIdEnvXyDots, "点", 96, 273, 30, 10},
            {K::Edit, kIdEnvXyDotSize, "", 130, 272, 30, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            {K::CheckBox, kIdEnvXyNoClear, "トリガ発生時にグラフをクリアしない", 14, 290, 170, 10,
             WS_TABSTOP},

            {K::GroupBox, -1, "DCｶｯﾄ", 7, 312, 170, 36},
            {K::Static, -1, "ｆｃ", 14, 328, 16, 8},
            {K::Edit, kIdEnvDcCutFc, "", 32, 326, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            {K::Static, -1, "次数", 92, 328, 20, 8},
            {K::Edit, kIdEnvDcCutOrder, "", 114, 326, 30, 12, ES_AUTOHSCROLL | WS_TABSTOP},

            {K::GroupBox, -1, "実効値(rms)", 186, 312, 170, 36},
            {K::Static, -1, "検出係数 (ﾎﾟｲﾝﾄ)", 194, 328, 70, 8},
            {K::Edit, kIdEnvRmsCount, "", 268, 326, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP},

            {K::PushButton, IDOK, "OK", 246, 424, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
            {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 306, 424, 50, 14, WS_TABSTOP},
        }};
}

}  // namespace

// Gives out the six templates as one array, which stays valid until the program ends and belongs
// to this function.
const DlgTemplate* GetExtractDlgTemplates() {
    // When a dialog is added, its function must be listed here and kExtractDlgTemplateCount raised
    // with it. Too small a constant fails to compile; too large a one makes RegisterDialogs pass
    // on more entries than are filled in here.
    static const DlgTemplate kTemplates[kExtractDlgTemplateCount] = {
        ExtractionDlg(), PeakPanel(), FramePanel(), TextTableDlg(), SoundPlayDlg(), EnvSettingsDlg(),
    };
    return kTemplates;
}
