/*
 * Describes the layout of the four correlation settings pages in code and registers them as dialog
 * templates. One function per page lists its controls with ids, captions and positions, and
 * RegisterCorrSettingsTemplates builds all four and hands them over together. The ids are shared
 * with the page classes, which find their controls by them, so registration has to come before a
 * page is opened. The combos get no entries here; the pages fill them in OnInitDialog.
 */
#include <iterator>
#include <utility>

#include "graph/core/settings_page_templates.h"
#include "graph/crosschannel/corr_settings_page_ids.h"
#include "graph/crosschannel/corr_settings_pages.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

using namespace settingstemplates;

// Each axis has a group box 30 units high with its row of controls 12 below the top: tops 28, 62
// and 96 give rows 40, 74 and 108. Move a box and its row together.
DlgTemplate CorrDisplayPage() {
    return Page(kCorrDisplayPageId, {
                                        Check(kCorrTySyncCheck, "TY ｼﾝｸﾛ", 15, 10, 70),
                                        Check(kCorrContourSyncCheck, "ｶﾗｰｺﾝﾀｰ ｼﾝｸﾛ", 90, 10, 90),
                                        Check(kCorrTrackingSyncCheck, "ﾄﾗｯｷﾝｸﾞ ｼﾝｸﾛ", 190, 10, 90),
                                        Group("時間軸", 7, 28, 306, 30),
                                        Text("1Div", 15, 40, 22),
                                        List(kCorrTimeDivCombo, 40, 40, 58),
                                        Text("位置", 110, 40, 22),
                                        Edit(kCorrTimePosEdit, 134, 40, 70),
                                        Group("相関度軸", 7, 62, 306, 30),
                                        Text("1Div", 15, 74, 22),
                                        List(kCorrCorrDivCombo, 40, 74, 58),
                                        Text("位置", 110, 74, 22),
                                        Edit(kCorrCorrPosEdit, 134, 74, 70),
                                        Group("解析時間", 7, 96, 306, 30),
                                        Text("位置", 110, 108, 22),
                                        Edit(kCorrAnalysisPosEdit, 134, 108, 70),
                                        Check(kCorrAutoScaleCheck, "ｵｰﾄｽｹｰﾙ", 15, 136, 70),
                                        Check(kCorrRangeBarCheck, "時間範囲ﾊﾞｰ", 90, 136, 80),
                                    });
}

// Style and width are LineList items, not plain List ones, and are filled as a pair by
// FillLineCombos on the page.
DlgTemplate CorrPlotPage() {
    return Page(kCorrPlotPageId, {
                                     Check(kCorrGridCheck, "ｸﾞﾘｯﾄﾞ表示", 15, 12, 80),
                                     Group("ﾌﾟﾛｯﾄ", 7, 30, 306, 34),
                                     ColorSwatch(kCorrTraceColor, 15, 44),
                                     Text("線種", 45, 44, 22),
                                     LineList(kCorrTraceStyle, 70, 44, 60),
                                     Text("太さ", 142, 44, 22),
                                     LineList(kCorrTraceWidth, 166, 44, 50),
                                 });
}

DlgTemplate CorrCursorPage() {
    Items items;
    AddCursorHeads(items, 2);
    static const char* const kNames[8] = {"1 :", "2 :", "3 :", "4 :", "5 :", "6 :", "7 :", "8 :"};
    // Rows are 14 units apart: the first is at 14 and the eighth at 14 + 14 * 7 = 112, which
    // leaves room for the check box at 134. More rows would run into it.
    for (int row = 0; row < 8; ++row) AddCursorRow(items, kCorrCursorRows[row], kNames[row], 14 + 14 * row);
    items.push_back(Check(kCorrCursorSyncCheck, "ｶｰｿﾙ　ｼﾝｸﾛ", 10, 134, 70));
    return Page(kCorrCursorPageId, std::move(items));
}

// Channel B has a line of its own at 24, so hiding its caption and combo for auto-correlation
// leaves a gap but moves nothing else. The averaging box covers 78 to 130 and holds two rows.
DlgTemplate CorrAnalysisPage() {
    return Page(kCorrAnalysisPageId, {
                                         Text("チャネルA", 10, 8, 46, kCorrChannelALabel),
                                         List(kCorrChannelACombo, 58, 8, 120),
                                         Text("チャネルB", 10, 24, 46, kCorrChannelBLabel),
                                         List(kCorrChannelBCombo, 58, 24, 120),
                                         Text("ﾌﾚｰﾑ長", 10, 42, 40),
                                         List(kCorrFrameLengthCombo, 58, 42, 55),
                                         Text("ｵｰﾊﾞｰﾗｯﾌﾟ", 10, 58, 46),
                                         Edit(kCorrOverlapEdit, 58, 58, 24),
                                         Text("%", 86, 58, 10),
                                         Group("ﾘｱﾙﾀｲﾑ ｱﾍﾞﾚｰｼﾞﾝｸﾞ", 7, 78, 306, 52),
                                         Check(kCorrAveragingCheck, "ON", 15, 93, 30),
                                         Text("方向", 52, 92, 22),
                                         List(kCorrDirectionCombo, 76, 92, 78),
                                         Text("ｱﾍﾞﾚｰｼﾞﾝｸﾞ", 162, 92, 48),
                                         List(kCorrAveragingKindCombo, 212, 92, 70),
                                         Text("回数", 15, 110, 22),
                                         Edit(kCorrAveragingCountEdit, 40, 110, 40),
                                     });
}

}  // namespace

void RegisterCorrSettingsTemplates() {
    // Being static, the array is built on the first call only and lives until the program ends, so
    // pointers to the templates stay valid after the return.
    static const DlgTemplate kTemplates[] = {CorrCursorPage(), CorrDisplayPage(), CorrAnalysisPage(),
                                             CorrPlotPage()};
    plat::RegisterDialogTemplates(kTemplates, std::size(kTemplates));
}
