/*
 * Describes the four dialog pages of the FFT settings as templates built in code and registers
 * them together. Each builder returns a page under its own page id and gives the controls the ids
 * by which the page classes look them up, so both sides must use the same constants. One template
 * serves all graph kinds; the page classes disable or hide what a kind does not use. The numbers
 * after a text or id are position and width, with a height added for group boxes.
 */
#include <iterator>

#include "graph/core/fft_analysis_page.h"
#include "graph/core/fft_settings_pages.h"
#include "graph/core/settings_page_templates.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

using namespace settingstemplates;

// The three axis groups repeat one layout 34 units apart: tops at 42, 76 and 110, controls 12
// lower at 54, 88 and 122. A group is 30 high, which leaves a gap of 4, so moving one means moving
// its controls and whatever lies below. The time group has no scale list, as the time axis is not
// offered a choice of scale.
DlgTemplate FftDisplayPage() {
    // The lists get no items here; CFftDisplayPage::OnInitDialog fills them to suit the graph kind
    // and the record.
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

// The group box and the labels for style, width and angle carry ids of their own, because
// CFftPlotPage hides them with their controls: the trace set for the contour kind, the angle for
// kinds other than the 3D view. Without an id, a label would stay on screen alone.
DlgTemplate FftPlotPage() {
    return Page(kFftPlotPageId, {
                                    Check(kFftGridCheck, "ｸﾞﾘｯﾄﾞ表示", 15, 12, 80),
                                    Check(kFftGridTopCheck, "ｸﾞﾘｯﾄﾞ最前面", 110, 12, 80),
                                    Group("ﾌﾟﾛｯﾄ", 7, 30, 306, 34, kFftTraceGroup),
                                    ColorSwatch(kFftTraceColor, 15, 44),
                                    Text("線種", 45, 44, 22, kFftTraceStyleLabel),
                                    LineList(kFftTraceStyle, 70, 44, 60),
                                    Text("太さ", 142, 44, 22, kFftTraceWidthLabel),
                                    LineList(kFftTraceWidth, 166, 44, 50),
                                    Check(kFftColour3dCheck, "3Dｶﾗｰ表示", 15, 76, 80),
                                    Text("角度(0-90)", 110, 75, 48, kFftAngleLabel),
                                    Edit(kFftAngleEdit, 160, 75, 40),
                                });
}

// Builds the item list step by step, since ten rows of one shape come from kFftCursorRows. The
// index into that table is the row number that CFftCursorPage::Line maps to the record, so a row
// may move on the page but its index must stay paired with the record.
DlgTemplate FftCursorPage() {
    Items items;
    AddCursorHeads(items, 2);
    items.push_back(Text("周波数", 8, 2, 32));
    for (int row = 0; row < 8; ++row) {
        static const char* const kNames[8] = {"1 :", "2 :", "3 :", "4 :", "5 :", "6 :", "7 :", "8 :"};
        // Rows are 14 units apart: row 0 lies at 14 and row 7 at 14 + 98 = 112, which leaves room
        // for the time heading at 128.
        AddCursorRow(items, kFftCursorRows[row], kNames[row], 14 + 14 * row);
    }
    items.push_back(Text("時間", 8, 128, 32));
    // The time rows keep the step of 14 and restart the numbering at 1, though they are entries 8
    // and 9 of the table.
    AddCursorRow(items, kFftCursorRows[8], "1 :", 140);
    AddCursorRow(items, kFftCursorRows[9], "2 :", 154);
    items.push_back(Check(kFftCursorAlwaysCheck, "ｶｰｿﾙ常時表示", 10, 176, 70));
    items.push_back(Check(kFftCursorSyncCheck, "ｶｰｿﾙ　ｼﾝｸﾛ", 85, 176, 70));
    items.push_back(Check(kFftPeakDetectCheck, "ﾘｱﾙﾀｲﾑ ﾋﾟｰｸ検出", 160, 176, 85));
    items.push_back(List(kFftPeakOrderCombo, 250, 174, 62));
    // The list is handed over by move, so items must not be used after this.
    return Page(kFftCursorPageId, std::move(items));
}

// The frame length and coefficient unit texts start empty but have ids, so their wording can be
// set at run time.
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

void RegisterFftSettingsTemplates() {
    // Static, so the templates are built at the first call and stay valid until the program ends;
    // a further call passes the same array again.
    static const DlgTemplate kTemplates[] = {FftDisplayPage(), FftPlotPage(), FftCursorPage(),
                                             FftAnalysisPage()};
    plat::RegisterDialogTemplates(kTemplates, std::size(kTemplates));
}
