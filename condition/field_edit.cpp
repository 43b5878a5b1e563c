/*
 * Converts between the text of edit fields and numbers, fits text into fixed record fields, and
 * finds or fills dialog controls by id. The normalizing functions read a text with the same
 * readers the dialogs use and write the result back, so a field shows the value that was
 * understood. A null combo or dialog is tolerated by the control helpers.
 */
#include "condition/field_edit.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "data/util/text_fit.h"
#include "platform/gui/controls.h"

// The copy supplies the terminating zero a string_view may lack. "12.5abc" gives 12.5 and "abc"
// gives 0.
double ReadNumberText(std::string_view text) {
    const std::string copy(text);
    return std::atof(copy.c_str());
}

int ReadIntegerText(std::string_view text) {
    const std::string copy(text);
    return std::atoi(copy.c_str());
}

// Text beyond 511 characters is cut by the buffer size.
std::string FormatText(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

std::string NormalizeNumberText(std::string_view text) {
    return FormatText("%.15g", ReadNumberText(text));
}

std::string NormalizeIntegerText(std::string_view text) {
    return FormatText("%d", ReadIntegerText(text));
}

void StoreFieldText(char* field, std::size_t size, std::string_view text, std::size_t limit) {
    if (size == 0) return;
    std::string value(text.substr(0, text.find('\0')));
    // One byte is kept for the terminating zero: a 16-byte field with limit 50 takes 15 bytes.
    const std::size_t most = std::min(limit, size - 1);
    if (value.size() > most) TruncateDbcs(value, static_cast<int>(most));
    std::copy(value.begin(), value.end(), field);
    field[value.size()] = '\0';
}

int AddComboItem(CComboBox* combo, std::string_view text, long data) {
    if (!combo) return -1;
    const int index = combo->AddString(text);
    if (index >= 0) combo->SetItemData(index, static_cast<DWORD_PTR>(data));
    return index;
}

// The first match wins. Without one, fallback 7 in a list of three items selects index 2.
int SelectComboData(CComboBox* combo, long data, int fallback) {
    if (!combo) return -1;
    const int count = combo->GetCount();
    for (int i = 0; i < count; ++i) {
        if (static_cast<long>(combo->GetItemData(i)) == data) {
            combo->SetCurSel(i);
            return i;
        }
    }
    if (fallback < 0 || count == 0) {
        combo->SetCurSel(-1);
        return -1;
    }
    const int index = std::min(fallback, count - 1);
    combo->SetCurSel(index);
    return index;
}

long SelectedComboData(const CComboBox* combo, long none) {
    if (!combo) return none;
    const int index = combo->GetCurSel();
    return index < 0 ? none : static_cast<long>(combo->GetItemData(index));
}

// Null when the control is missing or is of another class.
template <class T>
T* DlgItem(const CWnd* dialog, int id) {
    return dialog ? dynamic_cast<T*>(dialog->GetDlgItem(id)) : nullptr;
}
// The template body is visible in this source file only, so a further control class needs its own
// instantiation here to link.
template CComboBox* DlgItem<CComboBox>(const CWnd*, int);
template CEdit* DlgItem<CEdit>(const CWnd*, int);
template CButton* DlgItem<CButton>(const CWnd*, int);
template CListBox* DlgItem<CListBox>(const CWnd*, int);
template CTabCtrl* DlgItem<CTabCtrl>(const CWnd*, int);
template CSliderCtrl* DlgItem<CSliderCtrl>(const CWnd*, int);
template CSpinButtonCtrl* DlgItem<CSpinButtonCtrl>(const CWnd*, int);

// The format must take exactly one double, such as "%g".
void NormalizeNumberField(CWnd* dialog, int id, const char* format) {
    if (!dialog || !dialog->GetDlgItem(id)) return;
    dialog->SetDlgItemText(id, FormatText(format, ReadNumberText(dialog->GetDlgItemText(id))));
}

void NormalizeIntegerField(CWnd* dialog, int id) {
    if (!dialog || !dialog->GetDlgItem(id)) return;
    dialog->SetDlgItemText(id, NormalizeIntegerText(dialog->GetDlgItemText(id)));
}
