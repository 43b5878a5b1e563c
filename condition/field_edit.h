// Helpers the editor's pages and dialogs share: number fields read and rewritten as the
// editor shows them, texts stored into fixed record fields, and combo boxes filled with item
// data and selected by it. User-interface thread (the combo helpers); the rest are pure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CComboBox;
class CWnd;

// A text read as the runtime reads a number: the leading number, 0 when there is none.
double ReadNumberText(std::string_view text);
int ReadIntegerText(std::string_view text);
// "%.15g" and "%d" of the text's value: what a number field shows after it loses the focus.
std::string NormalizeNumberText(std::string_view text);
std::string NormalizeIntegerText(std::string_view text);
// printf into a string.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Stores text into a fixed field of `size` bytes: at most `limit` bytes (and never more than
// size - 1), cut on a character boundary, then the terminating zero.
void StoreFieldText(char* field, std::size_t size, std::string_view text, std::size_t limit);
template <std::size_t N>
void StoreFieldText(char (&field)[N], std::string_view text, std::size_t limit = N - 1) {
    StoreFieldText(field, N, text, limit);
}

// Adds an item with its data; the item's index.
int AddComboItem(CComboBox* combo, std::string_view text, long data);
// Selects the item whose data equals `data`; without one, `fallback` (-1 selects nothing, an
// index beyond the list the last item). The index selected, -1 for none.
int SelectComboData(CComboBox* combo, long data, int fallback);
// The data of the selected item, `none` when nothing is selected.
long SelectedComboData(const CComboBox* combo, long none);

// The control of a dialog, as its class.
template <class T>
T* DlgItem(const CWnd* dialog, int id);

// Number fields rewritten when they lose the focus (EN_KILLFOCUS handlers).
void NormalizeNumberField(CWnd* dialog, int id, const char* format);
void NormalizeIntegerField(CWnd* dialog, int id);
