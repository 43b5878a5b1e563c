// The templates of the tracking family's six settings pages.
#include <iterator>

#include "graph/core/settings_page_templates.h"
#include "graph/tracking/tracking_analysis_page.h"
#include "graph/tracking/tracking_campbell_pages.h"
#include "graph/tracking/tracking_display_pages.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

using namespace settingstemplates;

// Push button with a fixed height of 14 and a tab stop. The values follow the field order of
// DlgItemTemplate, so a field moved in that struct must move here too. The id comes before the
// caption, whereas Text takes its caption first and its id last.
DlgItemTemplate Button(int id, const char* text, int x, int y, int cx) {
    return {DlgItemKind::PushButton, id, text, x, y, cx, 14, WS_TABSTOP};
}

// Unlike the button, a list box takes its height from the caller. LBS_MULTIPLESEL lets the user
// switch rows on and off independently, and WS_VSCROLL reaches the rows beyond the height. The
// empty string fills the caption's place.
DlgItemTemplate ListBox(int id, int x, int y, int cx, int cy) {
    return {DlgItemKind::ListBox, id, "", x, y, cx, cy, LBS_MULTIPLESEL | WS_VSCROLL | WS_TABSTOP};
}

// The axis groups run from x 7 to 313 and their fields stand 12 below the group's top: 26 gives
// 38, 60 gives 72, 94 gives 106. A frame is an item beside its fields, not a container, so moving
// a group means moving its fields by the same amount. Captions and frames that carry an id can be
// addressed at run time; the Y captions and the Z frame have none.
DlgTemplate DisplayPage() {
    return Page(kTrackDisplayPageId, {
                                         Text("ｸﾞﾗﾌ ﾀｲﾌﾟ", 10, 8, 40),
                                         List(kTrackGraphTypeCombo, 52, 8, 80),
                                         Check(kTrackNyquistCheck, "ﾅｲｷｽﾄ／ﾓｰﾄﾞ円", 150, 8, 90),
                                         Group("次数軸", 7, 26, 306, 30, kTrackXGroup),
                                         Text("ﾘﾆｱ/ﾛｸﾞ", 15, 38, 34, kTrackXScaleLabel),
                                         List(kTrackXScaleCombo, 50, 38, 40),
                                         Text("1Div", 100, 38, 22, kTrackXDivLabel),
                                         List(kTrackXDivCombo, 124, 38, 64),
                                         Text("位置", 200, 38, 22, kTrackXPosLabel),
                                         Edit(kTrackXPosEdit, 224, 38, 70),
                                         Group("振幅軸", 7, 60, 306, 30, kTrackYGroup),
                                         Text("ﾘﾆｱ/ﾛｸﾞ", 15, 72, 34),
                                         List(kTrackYScaleCombo, 50, 72, 40),
                                         Text("1Div", 100, 72, 22),
                                         List(kTrackYDivCombo, 124, 72, 64),
                                         Text("位置", 200, 72, 22),
                                         Edit(kTrackYPosEdit, 224, 72, 70),
                                         Group("Z軸", 7, 94, 306, 30),
                                         Text("1Div", 15, 106, 22, kTrackZDivLabel),
                                         List(kTrackZDivCombo, 39, 106, 74),
                                         Text("位置", 125, 106, 22, kTrackZPosLabel),
                                         Edit(kTrackZPosEdit, 149, 106, 70),
                                         Check(kTrackTySyncCheck, "TY ｼﾝｸﾛ", 15, 132, 70),
                                         Check(kTrackContourSyncCheck, "ｶﾗｰｺﾝﾀｰ ｼﾝｸﾛ", 90, 132, 90),
                                         Check(kTrackTrackingSyncCheck, "ﾄﾗｯｷﾝｸﾞ ｼﾝｸﾛ", 190, 132, 90),
                                         Check(kTrackAutoScaleCheck, "ｵｰﾄｽｹｰﾙ", 15, 148, 70),
                                         Check(kTrackRangeBarCheck, "Z軸範囲ﾊﾞｰ", 90, 148, 80),
                                         Check(kTrackFast3dCheck, "3D高速表示（Z軸間引き率）", 15, 166, 140),
                                         List(kTrackThinCombo, 160, 164, 50),
                                     });
}

// The line group spans y 46 to 80, with colour, style and width on one row at 60. The angle
// caption names a range of 0 to 90, but the edit box takes free text, so the limit has to be kept
// where the value is read.
DlgTemplate PlotPage() {
    return Page(kTrackPlotPageId, {
                                      Check(kTrackGridCheck, "ｸﾞﾘｯﾄﾞ表示", 15, 12, 80),
                                      Check(kTrackGridTopCheck, "ｸﾞﾘｯﾄﾞ最前面", 110, 12, 80),
                                      Check(kTrackCircleCheck, "円ｸﾞﾗﾌ", 205, 12, 60),
                                      Check(kTrackZReverseCheck, "Z軸の描画方向を逆にする", 15, 28, 130),
                                      Check(kTrackSwapXZCheck, "X軸 <-> Z軸　切替え", 160, 28, 110),
                                      Group("ﾌﾟﾛｯﾄ", 7, 46, 306, 34, kTrackTraceGroup),
                                      ColorSwatch(kTrackTraceColor, 15, 60),
                                      Text("線種", 45, 60, 22, kTrackTraceStyleLabel),
                                      LineList(kTrackTraceStyle, 70, 60, 60),
                                      Text("太さ", 142, 60, 22, kTrackTraceWidthLabel),
                                      LineList(kTrackTraceWidth, 166, 60, 50),
                                      Check(kTrackColour3dCheck, "3Dｶﾗｰ表示", 15, 92, 80),
                                      Text("角度(0-90)", 110, 91, 48, kTrackAngleLabel),
                                      Edit(kTrackAngleEdit, 160, 91, 40),
                                  });
}

// The ten cursor rows come from a table of ids, so the item list is built step by step.
// kTrackCursorRows must hold at least ten entries: 0 to 7 are the order cursors, 8 and 9 the Z
// axis cursors. Code that fills or reads the page has to keep to the same split.
DlgTemplate CursorPage() {
    Items items;
    AddCursorHeads(items, 2);
    items.push_back(Text("次数", 8, 2, 32, kTrackCursorCaption));
    // Literals last as long as the program, so a template that keeps these pointers stays valid
    // after the function has returned. A name built in a local buffer would not.
    static const char* const kNames[8] = {"1 :", "2 :", "3 :", "4 :", "5 :", "6 :", "7 :", "8 :"};
    // The rows are 14 apart, starting at y 14: row 0 lands at 14 and row 7 at 14 + 14 * 7 = 112. A
    // ninth order row would sit at 126 and run into the Z axis caption at 128.
    for (int row = 0; row < 8; ++row) AddCursorRow(items, kTrackCursorRows[row], kNames[row], 14 + 14 * row);
    items.push_back(Text("Z軸", 8, 128, 32));
    // The numbering starts again at 1 for the Z axis although the id table simply runs on: entry 8
    // is shown as cursor 1 and entry 9 as cursor 2.
    AddCursorRow(items, kTrackCursorRows[8], "1 :", 140);
    AddCursorRow(items, kTrackCursorRows[9], "2 :", 154);
    items.push_back(Check(kTrackCursorAlwaysCheck, "ｶｰｿﾙ常時表示", 10, 176, 70));
    items.push_back(Check(kTrackCursorSyncCheck, "ｶｰｿﾙ　ｼﾝｸﾛ", 85, 176, 70));
    // The item list is handed over by move, so new items have to be pushed before this line; later
    // ones would not reach the page.
    return Page(kTrackCursorPageId, std::move(items));
}

// The rotation group spans y 116 to 184 with rows at 128, 146 and 164, and the function button
// sits below it at 188. The six captions inside take their ids from kTrackRotationLabels in
// reading order, so a caption inserted between them shifts the indexes that follow.
DlgTemplate AnalysisPage() {
    // Two texts start empty, the frame length and the coefficient's unit. They carry ids so that
    // code can fill them, and their widths of 40 and 12 have to fit the longest text put in.
    return Page(kTrackAnalysisPageId, {
                                          Text("解析ﾁｬﾈﾙ", 10, 8, 44),
                                          List(kTrackChannelCombo, 56, 8, 120),
                                          Check(kTrackAcCheck, "AC", 184, 8, 30),
                                          Text("最大解析次数", 10, 26, 52, kTrackMaxOrderLabel),
                                          List(kTrackMaxOrderCombo, 64, 26, 48),
                                          Text("次数分解能", 124, 26, 44, kTrackOrderResLabel),
                                          List(kTrackOrderResCombo, 170, 26, 40),
                                          Text("Z軸単位", 222, 26, 34),
                                          List(kTrackRotationUnitCombo, 258, 26, 48),
                                          Text("解析範囲", 10, 44, 40),
                                          Edit(kTrackRangeStartEdit, 52, 44, 56),
                                          Text("～", 112, 44, 10),
                                          Edit(kTrackRangeEndEdit, 124, 44, 56),
                                          Text("間隔", 190, 44, 20),
                                          Edit(kTrackRangeStepEdit, 212, 44, 50),
                                          Text("FFT分解能", 10, 62, 44, kTrackFftLinesLabel),
                                          List(kTrackFftLinesCombo, 56, 62, 52),
                                          Text("ﾌﾚｰﾑ長", 120, 62, 30, kTrackFrameLengthLabel),
                                          Text("", 152, 62, 40, kTrackFrameLengthText),
                                          Text("窓関数", 10, 80, 30),
                                          List(kTrackWindowCombo, 56, 80, 64),
                                          Text("係数", 130, 80, 20, kTrackCoefficientLabel),
                                          Edit(kTrackCoefficientEdit, 152, 80, 40),
                                          Text("", 196, 80, 12, kTrackCoefficientUnit),
                                          Text("Y軸単位", 10, 98, 34),
                                          List(kTrackAmplitudeCombo, 56, 98, 48),
                                          Check(kTrackRmsCheck, "rms", 110, 98, 30),
                                          Text("特性", 150, 98, 20),
                                          List(kTrackWeightingCombo, 172, 98, 48),
                                          Group("回転ﾁｬﾈﾙ", 7, 116, 306, 68, kTrackRotationGroup),
                                          Text("ﾁｬﾈﾙ", 15, 128, 30, kTrackRotationLabels[0]),
                                          List(kTrackRotationChannelCombo, 48, 128, 120),
                                          Text("単位", 176, 128, 20, kTrackRotationLabels[1]),
                                          List(kTrackSourceUnitCombo, 198, 128, 56),
                                          Text("しきい値", 15, 146, 34, kTrackRotationLabels[2]),
                                          Edit(kTrackThresholdEdit, 52, 146, 50),
                                          Text("ﾋﾞｯﾄ", 110, 146, 20, kTrackRotationLabels[3]),
                                          List(kTrackBitCombo, 132, 146, 36),
                                          Text("ﾀｲﾌﾟ", 176, 146, 20, kTrackRotationLabels[4]),
                                          List(kTrackEdgeCombo, 198, 146, 56),
                                          Text("ﾊﾟﾙｽ/回転", 15, 164, 40, kTrackRotationLabels[5]),
                                          Edit(kTrackPulsesEdit, 58, 164, 44),
                                          Check(kTrackSmoothingCheck, "ｽﾑｰｼﾞﾝｸﾞ", 110, 164, 60),
                                          Button(kTrackFunctionButton, "Function", 258, 188, 50),
                                      });
}

// One frame from y 8 to 64 holds two rows, at 22 and 42. Among the captions, the peak detection
// one alone has an id, so it can be addressed apart from the smoothing captions.
DlgTemplate AnalysisGraphPage() {
    return Page(kTrackAnalysisGraphPageId, {
                                               Group("ﾄﾗｯｷﾝｸﾞ分析ｸﾞﾗﾌ", 7, 8, 306, 56),
                                               Text("ｽﾑｰｼﾞﾝｸﾞ", 15, 22, 40),
                                               List(kTrackSmoothingTypeCombo, 58, 22, 60),
                                               Text("回数", 130, 22, 20),
                                               List(kTrackSmoothingCountCombo, 152, 22, 36),
                                               Text("次数ﾋﾟｰｸ検出", 15, 42, 52, kTrackPeakWidthLabel),
                                               List(kTrackPeakWidthCombo, 70, 42, 36),
                                           });
}

// Two frames stand side by side below the line settings: hidden orders from x 7 to 157,
// highlighted orders from 163 to 313, both from y 70 to 190. Their list boxes have to end above
// 190: 82 + 100 = 182 and 96 + 80 = 176. Both accept several selected rows, so code acting on a
// selection has to expect a set of rows, not one.
DlgTemplate CampbellPage() {
    return Page(kTrackCampbellPageId, {
                                          Text("表示次数ﾗｲﾝ", 10, 10, 50),
                                          Edit(kCampbellStartEdit, 62, 10, 36),
                                          Text("～", 100, 10, 10),
                                          Edit(kCampbellEndEdit, 112, 10, 36),
                                          Text("⊿", 152, 10, 10),
                                          Edit(kCampbellStepEdit, 164, 10, 30),
                                          ColorSwatch(kCampbellLineColor, 200, 10),
                                          LineList(kCampbellLineStyle, 224, 10, 44),
                                          LineList(kCampbellLineWidth, 272, 10, 36),
                                          Text("振幅円", 10, 30, 30),
                                          ColorSwatch(kCampbellCircleColor, 44, 30),
                                          Text("ｻｲｽﾞｵｰﾊﾞ", 80, 30, 40),
                                          ColorSwatch(kCampbellOverSizeColor, 122, 30),
                                          Text("最小表示ﾚﾍﾞﾙ", 10, 50, 52),
                                          Edit(kCampbellMinLevelEdit, 64, 50, 50),
                                          Check(kCampbellAllDataCheck, "全ﾃﾞｰﾀ表示", 130, 50, 60),
                                          Group("非表示次数", 7, 70, 150, 120, kCampbellHiddenGroup),
                                          ListBox(kCampbellHiddenList, 15, 82, 80, 100),
                                          Button(kCampbellShowAllButton, "全て表示", 100, 82, 50),
                                          Group("強調表示", 163, 70, 150, 120, kCampbellHighlightGroup),
                                          Check(kCampbellHighlightCheck, "設定次数を強調表示", 170, 82, 100),
                                          ListBox(kCampbellHighlightList, 170, 96, 60, 80),
                                          List(kCampbellHighlightStepCombo, 236, 96, 40),
                                          Button(kCampbellAddButton, "追加", 236, 114, 36),
                                          Button(kCampbellDeleteButton, "削除", 236, 132, 36),
                                          ColorSwatch(kCampbellHighlightColor, 236, 150),
                                          LineList(kCampbellHighlightStyle, 260, 150, 30),
                                          LineList(kCampbellHighlightWidth, 260, 166, 30),
                                      });
}

}  // namespace

void RegisterTrackingSettingsTemplates() {
    // Being static, the array is built on the first call and lives until the program ends, so the
    // registry may keep pointers into it. A second call hands over the same array and builds
    // nothing new. Each entry carries its own page id.
    static const DlgTemplate kTemplates[] = {DisplayPage(),  PlotPage(),          CursorPage(),
                                             AnalysisPage(), AnalysisGraphPage(), CampbellPage()};
    // The count follows the array, so a new page needs just its entry above.
    plat::RegisterDialogTemplates(kTemplates, std::size(kTemplates));
}
