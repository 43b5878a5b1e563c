// Dialog templates of the application: the about box (100).
#include "platform/gui/dialog_template.h"
#include "res/calibration_dialogs.h"
#include "res/condition_dialogs.h"
#include "res/data_file_list_dialog.h"
#include "res/display_dialogs.h"
#include "res/extract_dialogs.h"
#include "res/graph_settings_dialogs.h"
#include "res/import_dialogs.h"
#include "res/print_dialogs.h"
#include "res/resource_tables.h"
#include "res/resources.h"
#include "res/road_dialogs.h"
#include "res/view_dialogs.h"

namespace {

// The button id 1 is the value of IDOK in Win32. The version label has its own id instead of -1,
// so code can find it; the cast gives it the int type of item ids.
const DlgTemplate kDialogs[] = {
    {kIdAboutBox,
     "ﾊﾞｰｼﾞｮﾝ情報",
     217,
     40,
     "ＭＳ Ｐゴシック",
     9,
     {{DlgItemKind::Static, static_cast<int>(kIdAboutVersionStatic), kAboutVersionText, 14, 12, 140, 8,
       SS_LEFT},
      {DlgItemKind::PushButton, 1, "OK", 170, 8, 38, 14, BS_DEFPUSHBUTTON}}},
};

}  // namespace

// Hands the dialog templates to the platform layer, table by table. Some modules register
// themselves through a function of their own, others only return a table that is registered here.
void RegisterDialogs() {
    plat::RegisterDialogTemplates(kDialogs, std::size(kDialogs));
    RegisterGraphSettingsTemplates();
    RegisterConditionDialogs();
    // The print table reports its length through an out parameter, so it must be fetched before
    // the registration call.
    std::size_t printCount = 0;
    const DlgTemplate* printTemplates = GetPrintDlgTemplates(&printCount);
    plat::RegisterDialogTemplates(printTemplates, printCount);
    // This getter returns a single template, not an array, so the count has to be 1.
    plat::RegisterDialogTemplates(&GetDataFileListDlgTemplate(), 1);
    plat::RegisterDialogTemplates(&GetChannelSelectDlgTemplate(), 1);
    plat::RegisterDialogTemplates(GetRoadDlgTemplates(), kRoadDlgTemplateCount);
    RegisterImportDialogs();
    plat::RegisterDialogTemplates(GetViewDlgTemplates(), kViewDlgTemplateCount);
    plat::RegisterDialogTemplates(GetDisplayDlgTemplates(), kDisplayDlgTemplateCount);
    plat::RegisterDialogTemplates(GetExtractDlgTemplates(), kExtractDlgTemplateCount);
    plat::RegisterDialogTemplates(GetCalibrationDlgTemplates(), kCalibrationDlgTemplateCount);
}
