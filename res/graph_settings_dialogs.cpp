/*
 * Registers the outer frame of the graph settings dialog, an empty tab control above OK and
 * Cancel, whose pages come from templates registered elsewhere.
 */
#include "res/graph_settings_dialogs.h"

#include "graph/core/graph_settings_dlg.h"
#include "platform/gui/controls.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"

namespace {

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

}  // namespace

void RegisterGraphSettingsTemplates() {
    // Static, so the address passed on stays valid after the function returns.
    static const DlgTemplate kTemplate = SettingsDialog();
    plat::RegisterDialogTemplates(&kTemplate, 1);
}
