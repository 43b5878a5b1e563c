/*
 * Shows a comma-separated text file as a table and passes Ctrl+C to the list's own copy.
 * OnInitDialog binds the list first, because FillFromFile counts, adds and fills its columns; path
 * and okText therefore have to be set before the dialog opens. Columns are added as wider rows
 * turn up, and a second fill clears the rows but keeps the columns.
 */
#include "app/text_table_dlg.h"

#include <string>
#include <vector>

#include "data/util/tokenizer.h"
#include "platform/file.h"
#include "platform/gui/messages.h"
#include "platform/message_box.h"
#include "res/extract_dialogs.h"

namespace {

constexpr int kColumnWidth = 100;

}  // namespace

CTextTableDlg::CTextTableDlg(std::string caption, CWnd* parent)
    : CDialog(kIdTextTableDlg, parent), caption_(std::move(caption)) {}

BOOL CTextTableDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The class has no DoDataExchange of its own, so the list is bound here, before Setup and the
    // fill use it.
    CDataExchange dx(this, FALSE);
    DDX_Control(&dx, kIdTextTableList, table_);
    table_.Setup(kReportFullRow);
    if (!path.empty()) FillFromFile(path);
    SetWindowText(caption_);
    CWnd* ok = GetDlgItem(IDOK);
    if (okText.empty()) {
        if (ok) ok->ShowWindow(SW_HIDE);
        // The one button left stands in the middle, at its height.
        if (CWnd* close = GetDlgItem(IDCANCEL)) {
            RECT client{}, button{};
            GetClientRect(&client);
            close->GetWindowRect(&button);
            // GetWindowRect gives screen coordinates, while MoveWindow places a child in its
            // parent's client coordinates. In a client area 400 wide, a button 80 wide gets its
            // left edge at (400 - 80) / 2 = 160.
            ScreenToClient(&button);
            const int width = button.right - button.left;
            close->MoveWindow((client.right - width) / 2, button.top, width, button.bottom - button.top);
        }
    } else if (ok) {
        ok->SetWindowText(okText);
    }
    return TRUE;
}

// A column titled with its number (from 1): the file's own headings are rows of the table, and
// a blank title would leave the header buttons empty.
void CTextTableDlg::AddColumn(int column) {
    table_.InsertColumn(column, std::to_string(column + 1), LVCFMT_LEFT, kColumnWidth);
}

void CTextTableDlg::FillFromFile(const std::string& file) {
    table_.DeleteAllItems();
    plat::File in;
    if (!in.Open(file, "rt")) return;
    int columns = table_.GetColumnCount();
    std::string line;
    // Whole lines: a long line stays one row.
    while (in.ReadLine(line)) {
        // A carriage return left at the end would become part of the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        for (const char* field = StrTokDbcs(line.c_str(), ","); field; field = StrTokDbcs(nullptr, ","))
            fields.emplace_back(field);
        while (columns < static_cast<int>(fields.size())) AddColumn(columns++);
        const int row = table_.GetItemCount();
        // A line without fields still takes a row, so rows keep step with the file's lines. If no
        // column exists yet, one is added to hold it.
        if (fields.empty()) {
            if (columns == 0) AddColumn(columns++);
            table_.InsertItem(row, " ");
            continue;
        }
        table_.InsertItem(row, fields[0]);
        for (std::size_t i = 1; i < fields.size(); ++i)
            table_.SetItemText(row, static_cast<int>(i), fields[i]);
    }
}

BOOL CTextTableDlg::PreTranslateMessage(MSG* msg) {
    // A negative GetKeyState means that Ctrl is down. Returning TRUE ends the message here, so the
    // focused control does not get the key as well.
    if (msg->message == WM_KEYDOWN && msg->wParam == 'C' && GetKeyState(VK_CONTROL) < 0 && table_.m_hWnd) {
        table_.CopyToClipboard();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
