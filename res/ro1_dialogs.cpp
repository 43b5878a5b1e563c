// Templates of the RO-1 editor: the measurement page (135), the channel list page (137), the
// channel settings dialog (138) and the module settings (164). The channel dialog places its
// rows itself; its template only names the controls.
#include <iterator>
#include <vector>

#include "condition/gx_chan_list_page.h"
#include "condition/gx_channel_dlg.h"
#include "condition/gx_meas_page.h"
#include "condition/gx_module_dlg.h"
#include "condition/lx_channel_dlg.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"
#include "res/condition_dialogs.h"

namespace {

using K = DlgItemKind;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;
// Unlike an edit or combo, the list keeps its selected row marked when it loses focus, for
// instance to the properties button of its page.
constexpr DWORD kReport = LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP;
const char kFont[] = "ＭＳ Ｐゴシック";

// The pages fill the test-condition dialog's area under the tab row.
constexpr int kPageWidth = 430, kPageHeight = 250;

// The RO-1 channel dialog: the LX dialog's controls (its layout shows only the rows of a
// module type) and the RO-1 rows, before OK and Cancel.
DlgTemplate Ro1ChannelTemplate() {
    // Takes a copy, so the changes below leave the registered LX template as it is. The lookup
    // result is dereferenced at once, which makes earlier registration of the LX channel dialog a
    // precondition.
    DlgTemplate t = *plat::FindDialogTemplate(kLxChannelDlgId);
    // The copy needs its own id to be found beside the LX template.
    t.id = kGxChannelDlgId;
    auto label = [](int id) { return DlgItemTemplate{K::Static, id, "", 0, 0, 48, 8}; };
    // A combo gets height 120 to make room for its opened list, an edit just its own 12. Position
    // 0, 0 is a placeholder until the dialog lays out its rows.
    auto value = [](K kind, int id, DWORD style) {
        return DlgItemTemplate{kind, id, "", 0, 0, 72, kind == K::ComboBox ? 120 : 12, style};
    };
    // The second and third rows carry both a combo and an edit under one label, so either kind of
    // input can serve the row. Of the labels, only the bit label has its text here; the others
    // start empty.
    const std::vector<DlgItemTemplate> rows = {label(kGxChanMisc1Label),
                                               value(K::ComboBox, kGxChanMisc1Combo, kList),
                                               label(kGxChanMisc2Label),
                                               value(K::ComboBox, kGxChanMisc2Combo, kList),
                                               value(K::Edit, kGxChanMisc2Edit, kEdit),
                                               label(kGxChanMisc3Label),
                                               value(K::ComboBox, kGxChanMisc3Combo, kList),
                                               value(K::Edit, kGxChanMisc3Edit, kEdit),
                                               label(kGxChanSensLabel),
                                               value(K::Edit, kGxChanSensEdit, kEdit),
                                               label(kGxChanSensUnit),
                                               value(K::ComboBox, kGxChanPistonCombo, kList),
                                               {K::Static, kGxChanBitLabel, "ﾋﾞｯﾄ", 0, 0, 48, 8},
                                               value(K::ComboBox, kGxChanBitCombo, kList)};
    // Relies on the LX template ending with exactly these two buttons. With 30 LX items, for
    // example, the 14 new ones go in at index 28 and the buttons move to 42 and 43. A control
    // added after Cancel in the LX template would shift this point.
    const auto buttons = t.items.end() - 2;  // OK and Cancel stay last
    // Inserting can move the items in memory, so the iterator must not be used again afterwards.
    t.items.insert(buttons, rows.begin(), rows.end());
    return t;
}

// The channel dialog is not in this table because it can be built only once the LX template can be
// looked up. Both pages are WS_CHILD and share one size. In the module dialog the rate, filter and
// option pairs all have the same position, y 8, so the template alone does not separate their
// rows.
const DlgTemplate kTemplates[] = {
    {kGxMeasPageId,
     "",
     kPageWidth,
     kPageHeight,
     kFont,
     9,
     {{K::Static, -1, "ﾍﾞｰｽｸﾛｯｸ", 10, 8, 60, 8},
      {K::ComboBox, kGxMeasClockCombo, "", 10, 19, 80, 60, kList},
      {K::Static, -1, "ﾓｼﾞｭｰﾙ情報", 10, 36, 60, 8},
      {K::ListView, kGxMeasModuleList, "", 10, 46, 410, 154, kReport},
      {K::Static, -1, "描画間隔", 10, 212, 35, 8},
      {K::Edit, kGxMeasRedrawEdit, "", 47, 210, 40, 12, kEdit},
      {K::Static, -1, "msec", 90, 212, 25, 8},
      {K::Static, -1, "RO-1 ﾌｧﾝ", 130, 212, 40, 8},
      {K::ComboBox, kGxMeasFanCombo, "", 172, 210, 80, 60, kList},
      {K::PushButton, kGxMeasProperties, "ﾌﾟﾛﾊﾟﾃｨ(&P)", 350, 209, 70, 14, WS_TABSTOP}},
     WS_CHILD},
    {kGxChanListPageId,
     "",
     kPageWidth,
     kPageHeight,
     kFont,
     9,
     {{K::ListView, kGxChanList, "", 5, 5, 420, 200, kReport},
      {K::PushButton, kGxChanListProperties, "ﾌﾟﾛﾊﾟﾃｨ(&P)", 350, 211, 70, 14, WS_TABSTOP}},
     WS_CHILD},
    {kGxModuleDlgId,
     "モジュール設定",
     180,
     130,
     kFont,
     9,
     {{K::Static, kGxModuleNameLabel, "ﾓｼﾞｭｰﾙ", 10, 10, 60, 8},
      {K::Static, kGxModuleName, "", 75, 10, 95, 8},
      {K::Static, kGxModuleRateLabel, "ｻﾝﾌﾟﾘﾝｸﾞ周波数", 10, 8, 60, 8},
      {K::ComboBox, kGxModuleRate, "", 75, 8, 90, 120, kList},
      {K::Static, kGxModuleFilterChanLabel, "ﾌｨﾙﾀｰ CH", 10, 8, 60, 8},
      {K::ComboBox, kGxModuleFilterChan, "", 75, 8, 90, 60, kList},
      {K::Static, kGxModuleOption1Label, "", 10, 8, 60, 8},
      {K::ComboBox, kGxModuleOption1, "", 75, 8, 90, 120, kList},
      {K::Static, kGxModuleOption2Label, "", 10, 8, 60, 8},
      {K::ComboBox, kGxModuleOption2, "", 75, 8, 90, 120, kList},
      {K::Static, kGxModuleOption3Label, "", 10, 8, 60, 8},
      {K::ComboBox, kGxModuleOption3, "", 75, 8, 90, 120, kList},
      {K::Static, kGxModuleOption4Label, "", 10, 8, 60, 8},
      {K::ComboBox, kGxModuleOption4, "", 75, 8, 90, 120, kList},
      {K::CheckBox, kGxModuleBaudDetail, "ﾎﾞｰﾚｰﾄ詳細設定", 10, 90, 70, 14, WS_TABSTOP},
      {K::PushButton, kGxModuleBaudSetting, "設定", 85, 90, 40, 14, WS_TABSTOP},
      {K::PushButton, IDOK, "OK", 60, 110, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
      {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 115, 110, 50, 14, WS_TABSTOP}}},
};

}  // namespace

// Call this after the LX channel, trigger page and group channel templates are registered, because
// copies of them are made on the way.
void RegisterRo1Dialogs() {
    plat::RegisterDialogTemplates(kTemplates, std::size(kTemplates));
    // After the LX channel dialog's template, which it is made from.
    static const DlgTemplate channel = Ro1ChannelTemplate();
    // The static is built on the first call only and keeps its address afterwards; a count of 1
    // passes it as an array of one.
    plat::RegisterDialogTemplates(&channel, 1);
    // Looks up further LX templates in the same way, so the same order applies.
    RegisterRo1TriggerGroupDialogs();
    RegisterRo1CanDialogs();
}
