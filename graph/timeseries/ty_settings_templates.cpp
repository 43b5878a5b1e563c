/*
 * Builds the dialog templates of the three settings pages in memory, each with its controls,
 * labels and positions, and registers them under the page ids that the page classes hand to their
 * base class. A builder returns one finished template by value, and the registration gathers the
 * results into one table. The pages reach their controls by the ids used here.
 */
#include <iterator>

#include "graph/core/settings_page_templates.h"
#include "graph/timeseries/ty_settings_pages.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"

namespace {

using namespace settingstemplates;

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
    // The two rows differ in ids, label and height. The second row's last id, 1020, equals
    // kTyViewStartEdit of the display page, which works because control ids have to be unique
    // within one page, not across pages.
    AddCursorRow(items, kTyCursorRows[0], "ｶｰｿﾙ 1 :", 20);
    AddCursorRow(items, kTyCursorRows[1], "ｶｰｿﾙ 2 :", 36);
    items.push_back(Check(kTyCursorSyncCheck, "ｶｰｿﾙ　ｼﾝｸﾛ", 15, 60, 80));
    items.push_back(Check(kTyCursorLabelCheck, "ﾗﾍﾞﾙ表示", 110, 60, 80));
    return Page(kTyCursorPageId, std::move(items));
}

}  // namespace

void RegisterTySettingsTemplates() {
    // Being static, the table is built on the first call and stays in place until the program
    // ends; a further call hands over the same array.
    static const DlgTemplate kTemplates[] = {TyDisplayPage(), TyPlotPage(), TyCursorPage()};
    plat::RegisterDialogTemplates(kTemplates, std::size(kTemplates));
}
