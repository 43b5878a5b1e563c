#include "res/graph_settings_dialogs.h"

#include <string>
#include <vector>

#include "graph/core/graph_settings_dlg.h"
#include "graph/spectrum/fft_analysis_page.h"
#include "graph/spectrum/fft_settings_pages.h"
#include "graph/timeseries/ty_settings_pages.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"

namespace {

using Items = std::vector<DlgItemTemplate>;

constexpr int kPageCx = 320;
constexpr int kPageCy = 212;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// The line style and width combos draw their samples themselves.
constexpr DWORD kLineList = kList | CBS_OWNERDRAWFIXED;

DlgItemTemplate Text(const char* text, int x, int y, int cx, int id = -1) {
    return {DlgItemKind::Static, id, text, x, y + 2, cx, 8};
}
DlgItemTemplate Check(int id, const char* text, int x, int y, int cx) {
    return {DlgItemKind::CheckBox, id, text, x, y, cx, 10, WS_TABSTOP};
}
DlgItemTemplate List(int id, int x, int y, int cx, DWORD style = kList) {
    return {DlgItemKind::ComboBox, id, "", x, y, cx, 120, style};
}
DlgItemTemplate Edit(int id, int x, int y, int cx) {
    return {DlgItemKind::Edit, id, "", x, y, cx, 12, ES_AUTOHSCROLL | WS_TABSTOP};
}
DlgItemTemplate Group(const char* text, int x, int y, int cx, int cy, int id = -1) {
    return {DlgItemKind::GroupBox, id, text, x, y, cx, cy};
}

// The column heads of the cursor rows, at `y`.
void AddCursorHeads(Items& items, int y) {
    items.push_back(Text("ﾗﾍﾞﾙ", 42, y, 40));
    items.push_back(Text("表示", 102, y, 18));
    items.push_back(Text("ｸﾛｽ", 120, y, 18));
    items.push_back(Text("色", 142, y, 14));
    items.push_back(Text("線種", 164, y, 30));
    items.push_back(Text("太さ", 218, y, 30));
    items.push_back(Text("位置", 262, y, 30));
}

void AddCursorRow(Items& items, const CursorRowIds& ids, const char* name, int y) {
    items.push_back(Text(name, 8, y, 32));
    items.push_back(Edit(ids.label, 42, y, 56));
    items.push_back(Check(ids.display, "", 104, y + 1, 12));
    items.push_back(Check(ids.cross, "", 122, y + 1, 12));
    items.push_back({DlgItemKind::Custom, ids.color, "", 138, y, 20, 12, WS_TABSTOP, "ColorCtrl"});
    items.push_back(List(ids.style, 162, y, 52, kLineList));
    items.push_back(List(ids.width, 216, y, 42, kLineList));
    items.push_back(Edit(ids.position, 262, y, 52));
}

DlgTemplate Page(UINT id, Items items) {
    DlgTemplate page{id, "", kPageCx, kPageCy, "ＭＳ Ｐゴシック", 9, std::move(items)};
    page.style = WS_CHILD;
    return page;
}

DlgTemplate SettingsDialog() {
    return {kGraphSettingsDlgId,
            "グラフ設定",
            340,
            262,
            "ＭＳ Ｐゴシック",
            9,
            {
                {DlgItemKind::Tab, kGraphSettingsTab, "", 7, 7, 326, 230, WS_TABSTOP},
                {DlgItemKind::PushButton, IDOK, "OK", 228, 242, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
                {DlgItemKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 283, 242, 50, 14, WS_TABSTOP},
            }};
}

DlgTemplate TyDisplayPage() {
    return Page(kTyDisplayPageId,
                {
                    Text("ｸﾞﾙｰﾌﾟ", 10, 10, 36),
                    List(kTyGroupCombo, 48, 10, 120),
                    Text("⊿Y", 180, 10, 16),
                    List(kTyDeltaYCombo, 198, 10, 112),
                    Group("時間軸", 7, 30, 306, 52),
                    Text("1Div", 15, 44, 24),
                    List(kTyDivisionCombo, 42, 44, 60),
                    Text("位置", 114, 44, 22),
                    Edit(kTyViewStartEdit, 138, 44, 80),
                    Text("ﾌﾚｰﾑ * N", 15, 62, 40),
                    List(kTyFrameCountCombo, 58, 62, 44, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
                    Check(kTyFftSyncCheck, "FFT ｼﾝｸﾛ", 114, 63, 70),
                    Group("ｼﾝｸﾛ", 7, 88, 306, 30),
                    Check(kTyTySyncCheck, "TY ｼﾝｸﾛ", 15, 101, 70),
                    Check(kTyContourSyncCheck, "ｶﾗｰｺﾝﾀｰ ｼﾝｸﾛ", 90, 101, 90),
                    Check(kTyTrackingSyncCheck, "ﾄﾗｯｷﾝｸﾞ ｼﾝｸﾛ", 190, 101, 90),
                    Check(kTyRangeBarCheck, "時間範囲ﾊﾞｰ", 15, 128, 80),
                });
}

DlgTemplate TyPlotPage() {
    return Page(kTyPlotPageId,
                {
                    Check(kTyGridCheck, "ｸﾞﾘｯﾄﾞ表示", 15, 14, 80),
                    Check(kTyTachoCheck, "ﾀｺﾊﾟﾙｽ表示", 15, 32, 80),
                    {DlgItemKind::PushButton, kTyGroupButton, "TYｸﾞﾙｰﾌﾟ設定...", 15, 52, 90, 14, WS_TABSTOP},
                });
}

DlgTemplate TyCursorPage() {
    Items items;
    AddCursorHeads(items, 6);
    AddCursorRow(items, kTyCursorRows[0], "ｶｰｿﾙ 1 :", 20);
    AddCursorRow(items, kTyCursorRows[1], "ｶｰｿﾙ 2 :", 36);
    items.push_back(Check(kTyCursorSyncCheck, "ｶｰｿﾙ　ｼﾝｸﾛ", 15, 60, 80));
    items.push_back(Check(kTyCursorLabelCheck, "ﾗﾍﾞﾙ表示", 110, 60, 80));
    return Page(kTyCursorPageId, std::move(items));
}

DlgTemplate FftDisplayPage() {
    return Page(kFftDisplayPageId, {
                                       Text("ZY ｸﾞﾗﾌ", 10, 8, 40),
                                       List(kFftZyGraphCombo, 52, 8, 64),
                                       Text("TY ｸﾞﾙｰﾌﾟ", 130, 8, 44),
                                       List(kFftTyGroupCombo, 176, 8, 110),
                                       Text("ｸﾞﾗﾌ ﾀｲﾌﾟ", 10, 24, 40),
                                       List(kFftGraphTypeCombo, 52, 24, 80),
                                       Group("周波数軸", 7, 42, 306, 30),
                                       List(kFftFreqScaleCombo, 15, 54, 46),
                                       Text("1Div", 72, 54, 22),
                                       List(kFftFreqDivCombo, 96, 54, 58),
                                       Text("位置", 166, 54, 22),
                                       Edit(kFftFreqPosEdit, 190, 54, 70),
                                       Group("振幅軸", 7, 76, 306, 30),
                                       List(kFftAmpScaleCombo, 15, 88, 46),
                                       Text("1Div", 72, 88, 22),
                                       List(kFftAmpDivCombo, 96, 88, 58),
                                       Text("位置", 166, 88, 22),
                                       Edit(kFftAmpPosEdit, 190, 88, 70),
                                       Group("時間軸", 7, 110, 306, 30),
                                       Text("1Div", 72, 122, 22),
                                       List(kFftTimeDivCombo, 96, 122, 58),
                                       Text("位置", 166, 122, 22),
                                       Edit(kFftTimePosEdit, 190, 122, 70),
                                       Check(kFftTySyncCheck, "TY ｼﾝｸﾛ", 15, 148, 70),
                                       Check(kFftContourSyncCheck, "ｶﾗｰｺﾝﾀｰ ｼﾝｸﾛ", 90, 148, 90),
                                       Check(kFftTrackingSyncCheck, "ﾄﾗｯｷﾝｸﾞ ｼﾝｸﾛ", 190, 148, 90),
                                       Check(kFftAutoScaleCheck, "ｵｰﾄｽｹｰﾙ", 15, 164, 70),
                                       Check(kFftTimeBarCheck, "時間範囲ﾊﾞｰ", 90, 164, 80),
                                       Check(kFftFast3dCheck, "3D高速表示（時間軸間引き率）", 15, 182, 140),
                                       List(kFftThinCombo, 160, 180, 50),
                                   });
}

DlgTemplate FftPlotPage() {
    return Page(kFftPlotPageId,
                {
                    Check(kFftGridCheck, "ｸﾞﾘｯﾄﾞ表示", 15, 12, 80),
                    Check(kFftGridTopCheck, "ｸﾞﾘｯﾄﾞ最前面", 110, 12, 80),
                    Group("ﾌﾟﾛｯﾄ", 7, 30, 306, 34, kFftTraceGroup),
                    {DlgItemKind::Custom, kFftTraceColor, "", 15, 44, 20, 12, WS_TABSTOP, "ColorCtrl"},
                    Text("線種", 45, 44, 22, kFftTraceStyleLabel),
                    List(kFftTraceStyle, 70, 44, 60, kLineList),
                    Text("太さ", 142, 44, 22, kFftTraceWidthLabel),
                    List(kFftTraceWidth, 166, 44, 50, kLineList),
                    Check(kFftColour3dCheck, "3Dｶﾗｰ表示", 15, 76, 80),
                    Text("角度(0-90)", 110, 75, 48, kFftAngleLabel),
                    Edit(kFftAngleEdit, 160, 75, 40),
                });
}

DlgTemplate FftCursorPage() {
    Items items;
    AddCursorHeads(items, 2);
    items.push_back(Text("周波数", 8, 2, 32));
    for (int row = 0; row < 8; ++row) {
        static const char* const kNames[8] = {"1 :", "2 :", "3 :", "4 :", "5 :", "6 :", "7 :", "8 :"};
        AddCursorRow(items, kFftCursorRows[row], kNames[row], 14 + 14 * row);
    }
    items.push_back(Text("時間", 8, 128, 32));
    AddCursorRow(items, kFftCursorRows[8], "1 :", 140);
    AddCursorRow(items, kFftCursorRows[9], "2 :", 154);
    items.push_back(Check(kFftCursorAlwaysCheck, "ｶｰｿﾙ常時表示", 10, 176, 70));
    items.push_back(Check(kFftCursorSyncCheck, "ｶｰｿﾙ　ｼﾝｸﾛ", 85, 176, 70));
    items.push_back(Check(kFftPeakDetectCheck, "ﾘｱﾙﾀｲﾑ ﾋﾟｰｸ検出", 160, 176, 85));
    items.push_back(List(kFftPeakOrderCombo, 250, 174, 62));
    return Page(kFftCursorPageId, std::move(items));
}

DlgTemplate FftAnalysisPage() {
    return Page(kFftAnalysisPageId, {
                                        Text("チャネル", 10, 8, 46, kFftChannelLabel),
                                        List(kFftChannelCombo, 58, 8, 120),
                                        Check(kFftAcCheck, "AC", 184, 9, 30),
                                        Text("入力ﾁｬﾈﾙ", 10, 24, 46, kFftInputChannelLabel),
                                        List(kFftInputChannelCombo, 58, 24, 120),
                                        Check(kFftInputAcCheck, "AC", 184, 25, 30),
                                        Text("分解能", 10, 42, 40),
                                        List(kFftResolutionCombo, 58, 42, 55),
                                        Text("ﾌﾚｰﾑ長", 124, 42, 30),
                                        Text("", 158, 42, 40, kFftFrameLengthText),
                                        Text("ｵｰﾊﾞｰﾗｯﾌﾟ", 10, 58, 46),
                                        Edit(kFftOverlapEdit, 58, 58, 24),
                                        Text("%", 86, 58, 10),
                                        Text("窓関数", 10, 74, 40),
                                        List(kFftWindowCombo, 58, 74, 70),
                                        Text("係数", 138, 74, 20, kFftCoefficientLabel),
                                        Edit(kFftCoefficientEdit, 160, 74, 40),
                                        Text("", 204, 74, 10, kFftCoefficientUnit),
                                        Text("単位", 10, 90, 40),
                                        List(kFftUnitCombo, 58, 90, 55),
                                        Check(kFftRmsCheck, "rms", 120, 91, 30),
                                        Text("特性", 10, 106, 40),
                                        List(kFftWeightingCombo, 58, 106, 55),
                                        Text("密度", 10, 122, 40),
                                        List(kFftDensityCombo, 58, 122, 55),
                                        Group("ﾘｱﾙﾀｲﾑ ｱﾍﾞﾚｰｼﾞﾝｸﾞ", 7, 142, 306, 52),
                                        Check(kFftAveragingCheck, "ON", 15, 157, 30),
                                        Text("方向", 52, 156, 22),
                                        List(kFftDirectionCombo, 76, 156, 78),
                                        Text("ｱﾍﾞﾚｰｼﾞﾝｸﾞ", 162, 156, 48),
                                        List(kFftAveragingKindCombo, 212, 156, 70),
                                        Text("回数", 15, 174, 22),
                                        Edit(kFftAveragingCountEdit, 40, 174, 40),
                                    });
}

}  // namespace

void RegisterGraphSettingsTemplates() {
    static const DlgTemplate kTemplates[] = {SettingsDialog(), TyDisplayPage(),  TyPlotPage(),
                                             TyCursorPage(),   FftDisplayPage(), FftPlotPage(),
                                             FftCursorPage(),  FftAnalysisPage()};
    plat::RegisterDialogTemplates(kTemplates, std::size(kTemplates));
}
