/*
 * Lets the user mark which cells of a text file hold the rate, names, units, data and number, and
 * turns the marked parts into channels. The delimiter dialog supplies the separators, with which
 * the import dialog splits the file into lines shown in a grid. The grid displays the marks of one
 * kind at a time, kind_, while marks holds those of every kind, so StoreMarks and ShowKind carry
 * cells between the two. OK passes lines and marks to ReadImportChannels; templates save and
 * restore the marks.
 */
#include "app/text_import_dlg.h"

#include <algorithm>

#include "app/mvx_app.h"
#include "data/util/path.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/win_app.h"
#include "platform/message_box.h"
#include "res/import_dialogs.h"
#include "res/resources.h"

namespace {

struct DelimiterChoice {
    const char* text;
    const char* delimiters;
};
constexpr DelimiterChoice kDelimiterChoices[] = {{"ｶﾝﾏ,ﾀﾌﾞ", ",\t"}, {"ｶﾝﾏ", ","}, {"ﾀﾌﾞ", "\t"}};

constexpr const char* kTemplateFilter = "ﾃｷｽﾄｲﾝﾎﾟｰﾄ ﾃﾝﾌﾟﾚｰﾄ (*.tit)|*.tit|";
// This table and kEditOfKind are indexed by kind, so their entries must stay in the same order, or
// a kind would be paired with another kind's control.
constexpr int kRadioOfKind[kImportMarkKinds] = {kIdImportRadioRate, kIdImportRadioName, kIdImportRadioUnit,
                                                kIdImportRadioData, kIdImportRadioNumber};
// The edit of each kind's typed value; the data columns have none.
constexpr int kEditOfKind[kImportMarkKinds] = {kIdImportRateEdit, kIdImportNameEdit, kIdImportUnitEdit, 0,
                                               kIdImportNumberEdit};
constexpr UINT kExclamation = MB_OK | MB_ICONEXCLAMATION;
constexpr UINT kStop = MB_OK | MB_ICONSTOP;

}  // namespace

CTextImportDelimiterDlg::CTextImportDelimiterDlg(const char* delimiters, CWnd* parent)
    : CDialog(kIdTextImportDelimiterDlg, parent), delimiters(delimiters != nullptr ? delimiters : "") {}

BOOL CTextImportDelimiterDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kIdDelimiterCombo));
    if (combo == nullptr) return TRUE;
    // Stays -1 when the delimiters match no listed choice; they are then shown as plain text in
    // the combo.
    int chosen = -1;
    for (std::size_t i = 0; i < std::size(kDelimiterChoices); ++i) {
        combo->AddString(kDelimiterChoices[i].text);
        if (delimiters == kDelimiterChoices[i].delimiters) chosen = static_cast<int>(i);
    }
    if (chosen >= 0)
        combo->SetCurSel(chosen);
    else
        combo->SetWindowText(delimiters);
    return TRUE;
}

void CTextImportDelimiterDlg::OnOK() {
    std::string text = GetDlgItemText(kIdDelimiterCombo);
    if (text.size() > 10) text.resize(10);
    // The text itself serves as the delimiters unless it equals a listed caption: ﾀﾌﾞ is replaced
    // by a tab, while a typed semicolon stays a semicolon.
    delimiters = text;
    for (const DelimiterChoice& choice : kDelimiterChoices) {
        if (text == choice.text) delimiters = choice.delimiters;
    }
    EndDialog(IDOK);
}

CTextImportDlg::CTextImportDlg(const char* filePath, const char* delimiters, CWnd* parent)
    : CDialog(kIdTextImportDlg, parent),
      filePath(filePath != nullptr ? filePath : ""),
      delimiters(delimiters != nullptr ? delimiters : "") {
    AddControlNotifyRange(kIdImportRadioRate, kIdImportRadioNumber, BN_CLICKED, &CTextImportDlg::OnKindRadio);
    AddControlNotify(kIdImportLoadTemplate, BN_CLICKED, &CTextImportDlg::OnLoadTemplate);
    AddControlNotify(kIdImportSaveTemplate, BN_CLICKED, &CTextImportDlg::OnSaveTemplate);
}

CTextImportDlg::~CTextImportDlg() {
    // Done here, while grid and the other members the window uses still exist.
    DestroyWindow();
}

void CTextImportDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kIdImportGrid, grid);
}

BOOL CTextImportDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    grid.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    CMvxApp* app = GetMvxApp();
    // Without an application object the limit is 1000 lines; a negative setting is raised to 0.
    const int maxLines = std::max(app != nullptr ? app->MaxLine : 1000, 0);
    bool readable = false;
    {
        CWaitCursor wait;
        readable = ReadImportGrid(filePath, delimiters, maxLines, lines);
        // Runs even when the read failed, so the grid matches whatever lines holds; the dialog
        // then stays open after the message.
        FillGrid();
    }
    if (!readable)
        plat::MessageBox(m_hWnd, WithErrorDetail("テキストファイルの読込みに失敗しました", filePath),
                         kProductName, kStop);
    kind_ = kImportMarkRate;
    CheckRadioButton(kIdImportRadioRate, kIdImportRadioNumber, kIdImportRadioRate);
    ShowKind();
    return TRUE;
}

// Rebuilds the grid from lines. Column 0 is deleted repeatedly because the remaining columns move
// down after each deletion. A file without columns leaves the grid empty.
void CTextImportDlg::FillGrid() {
    grid.DeleteAllItems();
    while (grid.GetColumnCount() > 0) grid.DeleteColumn(0);
    for (int c = 0; c < lines.columns; ++c) grid.InsertColumn(c, std::to_string(c + 1), LVCFMT_LEFT, 50);
    grid.SetGridSize(static_cast<int>(lines.rows.size()), lines.columns);
    if (lines.columns == 0) return;
    for (std::size_t r = 0; r < lines.rows.size(); ++r) {
        const std::vector<std::string>& fields = lines.rows[r];
        // A line without fields keeps its row, so rows and lines stay aligned.
        const int row = grid.InsertItem(static_cast<int>(r), fields.empty() ? std::string() : fields[0]);
        // Starts at 1 because InsertItem has already set the text of column 0. Rows may have fewer
        // fields than the grid has columns; their remaining cells get no text.
        for (std::size_t c = 1; c < fields.size(); ++c) grid.SetItemText(row, static_cast<int>(c), fields[c]);
    }
}

// Replaces the stored cells of the current kind with those marked in the grid, and takes over the
// typed texts of every kind that has an edit. A mark in row 2, column 1 is stored as {1, 2},
// column first. It must run before anything reads marks or changes kind_.
void CTextImportDlg::StoreMarks() {
    std::vector<ImportCell>& cells = marks.cells[kind_];
    cells.clear();
    for (std::size_t r = 0; r < grid.cells.size(); ++r) {
        for (std::size_t c = 0; c < grid.cells[r].size(); ++c) {
            if (grid.cells[r][c] != 0)
                cells.push_back(ImportCell{static_cast<std::int32_t>(c), static_cast<std::int32_t>(r)});
        }
    }
    for (int kind = 0; kind < kImportMarkKinds; ++kind) {
        if (kEditOfKind[kind] != 0) marks.typed[kind] = GetDlgItemText(kEditOfKind[kind]);
    }
}

void CTextImportDlg::ShowKind() {
    grid.ClearAll();
    for (const ImportCell& cell : marks.cells[kind_]) {
        // Stored marks may lie outside this file's lines, and indexing the grid with them would
        // overrun it. A mark skipped here is dropped from the list by the next StoreMarks, which
        // rebuilds it from the grid.
        if (lines.Contains(cell)) grid.cells[cell.row][cell.column] = 1;
    }
    // The last index is inclusive, hence the - 1; an empty grid has no valid range to redraw.
    if (grid.m_hWnd != nullptr && !grid.cells.empty())
        grid.RedrawItems(0, static_cast<int>(grid.cells.size()) - 1);
}

void CTextImportDlg::ShowTypedTexts() {
    for (int kind = 0; kind < kImportMarkKinds; ++kind) {
        if (kEditOfKind[kind] != 0) SetDlgItemText(kEditOfKind[kind], marks.typed[kind]);
    }
}

void CTextImportDlg::SelectKind(int kind) {
    if (kind < 0 || kind >= kImportMarkKinds) return;
    // Must come before kind_ changes, since StoreMarks files the grid's cells under kind_;
    // afterwards the old kind's marks would overwrite those of the new one.
    StoreMarks();
    kind_ = kind;
    CheckRadioButton(kIdImportRadioRate, kIdImportRadioNumber, kRadioOfKind[kind]);
    ShowKind();
}

void CTextImportDlg::OnKindRadio(UINT id) {
    // Needs the radio ids to be consecutive and in kind order: the rate button gives 0, and an id
    // three higher gives 3, the data kind. SelectKind ignores results out of range.
    SelectKind(static_cast<int>(id) - kIdImportRadioRate);
}

// Reads the channels from the marks as they stand now. Only success and a memory failure end the
// dialog; every other refusal shows its message and returns, so the user can correct the marks or
// texts and press OK again.
void CTextImportDlg::OnOK() {
    StoreMarks();
    ImportOutcome outcome;
    {
        CWaitCursor wait;
        outcome = ReadImportChannels(filePath, delimiters, lines, marks, channels);
    }
    switch (outcome.refusal) {
        case ImportRefusal::kNone:
            EndDialog(kRead);
            return;
        case ImportRefusal::kMemory:
            // Not shown here: the caller displays error when it gets kFailed.
            error = outcome.error;
            EndDialog(kFailed);
            return;
        case ImportRefusal::kNoRate:
            plat::MessageBox(m_hWnd, "サンプリング周波数を 0 より大きい値で指定してください", kProductName,
                             kExclamation);
            return;
        case ImportRefusal::kNoData:
            plat::MessageBox(m_hWnd, "データの列が指定されていません", kProductName, kExclamation);
            return;
        case ImportRefusal::kTooManyData:
            plat::MessageBox(m_hWnd,
                             "データの列が多すぎます\n指定できるデータの列は " +
                                 std::to_string(kMaxImportChannels) + " までです",
                             kProductName, kExclamation);
            return;
        case ImportRefusal::kNoCount:
            plat::MessageBox(m_hWnd, "データ数を 0 より大きい値で指定してください", kProductName,
                             kExclamation);
            return;
        case ImportRefusal::kTooFewLines:
            plat::MessageBox(m_hWnd,
                             "データ数がファイルの行数を超えています\n読み込めるデータ数は " +
                                 std::to_string(outcome.linesFound) + " です",
                             kProductName, kExclamation);
            return;
        case ImportRefusal::kUnreadable:
            plat::MessageBox(m_hWnd, WithErrorDetail("テキストファイルの読込みに失敗しました", filePath),
                             kProductName, kStop);
            return;
    }
}

void CTextImportDlg::OnCancel() {
    // A dialog that was closed hands on no channels, whatever an earlier OK left in them.
    channels.clear();
    EndDialog(kClosed);
}

void CTextImportDlg::OnSaveTemplate() {
    // Brings marks up to date first, so that the template also gets the cells and texts changed
    // since the last switch of kind.
    StoreMarks();
    CMvxApp* app = GetMvxApp();
    CFileDialog dialog(FALSE, "*.tit", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kTemplateFilter,
                       this);
    dialog.m_title = "ﾃｷｽﾄｲﾝﾎﾟｰﾄ ﾃﾝﾌﾟﾚｰﾄを保存";
    if (app != nullptr) dialog.m_initialFolder = app->TextImportTemplatePath;
    if (dialog.DoModal() != IDOK) return;
    const std::string path = dialog.GetPathName();
    char folder[MAX_PATH];
    // The folder is remembered before writing, so a failed write still moves the next dialog's
    // start folder.
    if (app != nullptr) app->TextImportTemplatePath = GetFolderOfPath(folder, path);
    bool written = false;
    {
        CWaitCursor wait;
        written = WriteImportTemplate(path, marks);
    }
    if (!written)
        plat::MessageBox(m_hWnd, WithErrorDetail("ﾃｷｽﾄｲﾝﾎﾟｰﾄ ﾃﾝﾌﾟﾚｰﾄの書込みに失敗しました", path),
                         kProductName, kStop);
}

void CTextImportDlg::OnLoadTemplate() {
    CMvxApp* app = GetMvxApp();
    CFileDialog dialog(TRUE, "*.tit", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kTemplateFilter, this);
    dialog.m_title = "ﾃｷｽﾄｲﾝﾎﾟｰﾄ ﾃﾝﾌﾟﾚｰﾄを開く";
    if (app != nullptr) dialog.m_initialFolder = app->TextImportTemplatePath;
    if (dialog.DoModal() != IDOK) return;
    const std::string path = dialog.GetPathName();
    char folder[MAX_PATH];
    if (app != nullptr) app->TextImportTemplatePath = GetFolderOfPath(folder, path);
    // The marks shown now stay what they were should the template be refused.
    StoreMarks();
    if (!ReadImportTemplate(path, lines, marks)) {
        plat::MessageBox(m_hWnd, WithErrorDetail("ﾃｷｽﾄｲﾝﾎﾟｰﾄ ﾃﾝﾌﾟﾚｰﾄの読込みに失敗しました", path),
                         kProductName, kStop);
        return;
    }
    // The edits must take the loaded texts before the next StoreMarks, which would otherwise copy
    // the old ones back into marks.
    ShowTypedTexts();
    // Sets kind_ directly instead of calling SelectKind, whose StoreMarks would replace the loaded
    // cells with those still in the grid.
    kind_ = kImportMarkRate;
    CheckRadioButton(kIdImportRadioRate, kIdImportRadioNumber, kIdImportRadioRate);
    ShowKind();
}
