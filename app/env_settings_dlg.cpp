/*
 * Shows the application object's settings in a dialog and writes them back on OK. OnInitDialog
 * fills the controls and keeps starting values of the settings whose change matters to the caller.
 * While the dialog is open, browsing and the line/dots choice touch controls only. OnOK reads and
 * checks the fields that can be refused, then stores everything, raises the change flags against
 * the starting values, shares the settings with the graphs and writes the settings file. A refusal
 * leaves the dialog open with the faulty field focused.
 */
#include "app/env_settings_dlg.h"

#include <cmath>
#include <cstdio>

#include "app/extraction_dlg.h"
#include "app/mvx_app.h"
#include "condition/field_edit.h"
#include "controls/folder_browser.h"
#include "dsp/butterworth_filter.h"
#include "platform/file.h"
#include "platform/gui/messages.h"
#include "platform/message_box.h"
#include "res/extract_dialogs.h"
#include "res/resources.h"

namespace {

// The settings file keeps folders of up to 255 bytes.
constexpr std::size_t kMaxFolderBytes = 255;
constexpr const char* kFolderTooLong = "フォルダ名が長すぎます。255バイト以内で入力してください。";
constexpr const char* kDotSizeError = "リアルタイムＸＹ ドットサイズエラー [ 0 - 5 ]";
constexpr const char* kDcCutFcError = "DCｶｯﾄの ｆｃ には 0 より大きい数値を入力してください。";
// The 1 - 1024 in this text is typed by hand, while OnOK tests against
// CButterworthFilter::kMaxOrder; the two have to change together.
constexpr const char* kDcCutOrderError = "DCｶｯﾄの次数には 1 - 1024 の整数を入力してください。";

// `data` is the value that the setting stores, so captions can be reworded freely, but changing a
// number changes the meaning of settings already saved.
struct ListItem {
    const char* text;
    int data;
};
constexpr ListItem kSplitItems[] = {{"ｼﾝｸﾞﾙ", 0}, {"ﾏﾙﾁ2", 1},  {"ﾏﾙﾁ3", 2}, {"ﾏﾙﾁ4", 3},
                                    {"ﾏﾙﾁ3A", 4}, {"ﾏﾙﾁ3B", 5}, {"ｸﾛｽ", 6}};
constexpr ListItem kAxisItems[] = {{"行: Z軸  列: X軸", 0}, {"行: X軸  列: Z軸", 1}};
constexpr ListItem kFramePosItems[] = {{"先頭", 0}, {"中心", 1}};

// Entries are matched by their stored value, not by their place in the list. N comes from the
// table itself, so a new row needs no count elsewhere.
template <std::size_t N>
void FillList(CWnd* dialog, int id, const ListItem (&items)[N], int value, int fallback) {
    auto* combo = DlgItem<CComboBox>(dialog, id);
    if (!combo) return;
    combo->ResetContent();
    for (const ListItem& item : items) AddComboItem(combo, item.text, item.data);
    SelectComboData(combo, value, fallback);
}

// The data of the selected item; the item at `fallback` when none is selected.
template <std::size_t N>
int ListValue(CWnd* dialog, int id, const ListItem (&items)[N], int fallback) {
    // -1 can stand for "nothing selected" because the data values in the tables start at 0; a
    // negative one would be taken for no selection.
    const long value = SelectedComboData(DlgItem<CComboBox>(dialog, id), -1);
    return value >= 0 ? static_cast<int>(value) : items[fallback].data;
}

// %g gives at most six significant digits and no trailing zeros: 0.5 shows as "0.5", 1234567 as
// "1.23457e+06".
std::string FormatG(double value) {
    char text[64] = {};
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

// A path that ends in a separator is all folder part: "C:\Data\" has 8 bytes, all counted, and
// becomes "C:\Data". For "C:\Data" the lengths differ and nothing is removed. A single character
// is left as it is.
std::string TrimFolderSeparator(std::string folder) {
    // FolderPartLength counts a "\" that ends a double-byte character as no separator.
    if (folder.size() > 1 && plat::FolderPartLength(folder) == folder.size()) folder.pop_back();
    return folder;
}

CEnvSettingsDlg::CEnvSettingsDlg(CWnd* parent) : CDialog(kIdEnvSettingsDlg, parent) {
    AddControlNotify(kIdEnvTemplateBrowse, BN_CLICKED, &CEnvSettingsDlg::OnBrowseTemplate);
    AddControlNotify(kIdEnvDataBrowse, BN_CLICKED, &CEnvSettingsDlg::OnBrowseData);
    AddControlNotify(kIdEnvXyLine, BN_CLICKED, &CEnvSettingsDlg::OnXyLine);
    AddControlNotify(kIdEnvXyDots, BN_CLICKED, &CEnvSettingsDlg::OnXyDots);
}

BOOL CEnvSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CMvxApp* app = GetMvxApp();
    if (!app) return TRUE;
    CDataExchange dx(this, FALSE);
    // The colour members must be tied to their controls before SetColor is called on them below.
    DDX_Control(&dx, kIdEnvBackColor, backColor_);
    DDX_Control(&dx, kIdEnvGridColor, gridColor_);

    SetDlgItemText(kIdEnvTemplatePath, app->FindTemplatePath);
    SetDlgItemText(kIdEnvDataPath, app->FindDataPath);
    CheckDlgButton(kIdEnvFolderFlag, app->FolderFlag ? 1 : 0);
    for (int i = 0; i < 5; ++i) SetDlgItemText(kIdEnvMemoTitle[i], app->MemoTitle[i]);
    backColor_.SetColor(app->GraphBackColor);
    gridColor_.SetColor(app->GridColor);
    CheckDlgButton(kIdEnvPulseAddition, app->PulseAdditionDisp ? 1 : 0);
    CheckDlgButton(kIdEnvPulseTposZero, app->PulseTposZero ? 1 : 0);
    SetDlgItemText(kIdEnvPeakCoef, std::to_string(app->PeakDetectCoef));
    CheckDlgButton(kIdEnvMaxMin, app->ChannelPHflag ? 1 : 0);
    CheckRadioButton(kIdEnvXyLine, kIdEnvXyDots, app->RtXYbufFlag ? kIdEnvXyDots : kIdEnvXyLine);
    SetDlgItemText(kIdEnvXyDotSize, std::to_string(app->RtXYbufMarkSize));
    CheckDlgButton(kIdEnvXyNoClear, app->RtXYnotTrigClear ? 1 : 0);
    SetDlgItemText(kIdEnvDcCutFc, FormatG(app->AkDCcutFc));
    SetDlgItemText(kIdEnvDcCutOrder, std::to_string(app->AkDCcutOrder));
    SetDlgItemText(kIdEnvRmsCount, std::to_string(app->RMSdetectCount));
    // OnOK compares the stored results with these, so they must be taken before anything is
    // edited.
    initialBackColor = app->GraphBackColor;
    initialGridColor = app->GridColor;
    initialChannelPH = app->ChannelPHflag;
    initialFramePos = app->AnalysisFramePos;
    initialRmsCount = app->RMSdetectCount;

    FillList(this, kIdEnvDbSplit, kSplitItems, app->dBadjustViewSplit, 3);
    FillList(this, kIdEnvCsvAxis3D, kAxisItems, app->CSVaxis3D, 0);
    FillList(this, kIdEnvFramePos, kFramePosItems, app->AnalysisFramePos, 0);
    if (CWnd* dotSize = GetDlgItem(kIdEnvXyDotSize)) dotSize->EnableWindow(app->RtXYbufFlag != 0);
    return TRUE;
}

// The edit field supplies the starting folder and receives the chosen one. A cancelled browse
// leaves its text alone, and the setting itself waits for OK.
void CEnvSettingsDlg::Browse(int editId, const char* title) {
    std::string folder;
    CFolderBrowser browser;
    browser.result = &folder;
    browser.initialFolder = GetDlgItemText(editId);
    browser.title = title;
    browser.owner = this;
    if (browser.Browse()) SetDlgItemText(editId, folder);
}

void CEnvSettingsDlg::OnBrowseTemplate() {
    Browse(kIdEnvTemplatePath, "テンプレート フォルダ選択");
}

void CEnvSettingsDlg::OnBrowseData() {
    Browse(kIdEnvDataPath, "データフォルダ選択");
}

void CEnvSettingsDlg::OnXyLine() {
    if (CWnd* dotSize = GetDlgItem(kIdEnvXyDotSize)) dotSize->EnableWindow(FALSE);
}

void CEnvSettingsDlg::OnXyDots() {
    if (CWnd* dotSize = GetDlgItem(kIdEnvXyDotSize)) dotSize->EnableWindow(TRUE);
}

// Returns nothing so that OnOK can leave with `return Refuse(...)`, which skips EndDialog. With a
// null message the focus alone shows which field was refused.
void CEnvSettingsDlg::Refuse(int id, const char* message) {
    if (message) plat::MessageBox(m_hWnd, message, kProductName, MB_OK | MB_ICONWARNING);
    FocusWholeText(this, id);
}

void CEnvSettingsDlg::OnOK() {
    CMvxApp* app = GetMvxApp();
    if (!app) return;
    // The flags describe this OK only, so they start from 0 on each attempt.
    displayChanged = peakHoldChanged = framePosChanged = 0;

    // Every field is checked before any setting changes, so a refused OK leaves them all.
    const std::string templatePath = GetDlgItemText(kIdEnvTemplatePath);
    // The limit counts bytes, so a double-byte character takes two, and it applies to the text as
    // typed, before a trailing separator is removed.
    if (templatePath.size() > kMaxFolderBytes) return Refuse(kIdEnvTemplatePath, kFolderTooLong);
    const std::string dataPath = GetDlgItemText(kIdEnvDataPath);
    if (dataPath.size() > kMaxFolderBytes) return Refuse(kIdEnvDataPath, kFolderTooLong);
    const int peakCoef = ReadIntegerText(GetDlgItemText(kIdEnvPeakCoef));
    if (peakCoef <= 0) return Refuse(kIdEnvPeakCoef, nullptr);
    const double fc = ReadNumberText(GetDlgItemText(kIdEnvDcCutFc));
    // The DC cut of every spectrum is designed from these two.
    if (!(std::isfinite(fc) && fc > 0.0)) return Refuse(kIdEnvDcCutFc, kDcCutFcError);
    const int order = ReadIntegerText(GetDlgItemText(kIdEnvDcCutOrder));
    if (order < 1 || order > CButterworthFilter::kMaxOrder) return Refuse(kIdEnvDcCutOrder, kDcCutOrderError);
    const int dots = IsDlgButtonChecked(kIdEnvXyDots) ? 1 : 0;
    const int dotSize = ReadIntegerText(GetDlgItemText(kIdEnvXyDotSize));
    // The range matters only when dots are chosen: 5 passes and 6 is refused, while in line mode
    // the field is disabled and not checked.
    if (dots && (dotSize < 0 || dotSize > 5)) return Refuse(kIdEnvXyDotSize, kDotSizeError);

    app->FindTemplatePath = TrimFolderSeparator(templatePath);
    app->FindDataPath = TrimFolderSeparator(dataPath);
    app->FolderFlag = IsDlgButtonChecked(kIdEnvFolderFlag) ? 1 : 0;
    for (int i = 0; i < 5; ++i) app->MemoTitle[i] = GetDlgItemText(kIdEnvMemoTitle[i]);
    app->GraphBackColor = backColor_.GetColor();
    app->GridColor = gridColor_.GetColor();
    if (app->GraphBackColor != initialBackColor || app->GridColor != initialGridColor) displayChanged = 1;
    app->PulseAdditionDisp = IsDlgButtonChecked(kIdEnvPulseAddition) ? 1 : 0;
    app->PulseTposZero = IsDlgButtonChecked(kIdEnvPulseTposZero) ? 1 : 0;
    app->PeakDetectCoef = peakCoef;
    app->dBadjustViewSplit = ListValue(this, kIdEnvDbSplit, kSplitItems, 3);
    app->AkDCcutFc = fc;
    app->AkDCcutOrder = order;
    app->RtXYbufFlag = dots;
    app->RtXYbufMarkSize = dotSize;
    app->RtXYnotTrigClear = IsDlgButtonChecked(kIdEnvXyNoClear) ? 1 : 0;
    // The extraction and CSV folders fall back to the data folder when empty or no longer found.
    // This has to follow the assignment of FindDataPath, so that they get the new folder.
    for (std::string* output : {&app->PickupPath, &app->CSVpath})
        if (output->empty() || !plat::FileExists(*output)) *output = app->FindDataPath;
    app->CSVaxis3D = ListValue(this, kIdEnvCsvAxis3D, kAxisItems, 0);
    app->ChannelPHflag = IsDlgButtonChecked(kIdEnvMaxMin) ? 1 : 0;
    app->ApplyChannelPHFlag(0, app->ChannelPHflag);
    if (app->ChannelPHflag != initialChannelPH) peakHoldChanged = 1;
    app->AnalysisFramePos = ListValue(this, kIdEnvFramePos, kFramePosItems, 1);
    if (app->AnalysisFramePos != initialFramePos) framePosChanged = 1;
    const int rms = ReadIntegerText(GetDlgItemText(kIdEnvRmsCount));
    // A count of 1 or less, such as 0, becomes 5000 instead of being refused; 2 is kept. The
    // comparison below uses the replaced value, so typing 0 over 5000 counts as no change.
    app->RMSdetectCount = rms <= 1 ? 5000 : rms;
    if (app->RMSdetectCount != initialRmsCount) displayChanged = 1;
    // Sharing and writing come last because both must see every setting stored above.
    app->ShareGraphSettings();
    app->WriteSettings();
    EndDialog(IDOK);
}
