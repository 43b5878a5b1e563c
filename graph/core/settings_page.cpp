/*
 * Gives settings pages their shared access to controls by id, and moves a cursor record into and
 * out of its row of controls. Line combos are bound to their dialog items on first use and held in
 * lineCombos_, where the reading methods look them up. FillCursorRow therefore has to run before
 * StoreCursorRow: without bound combos the style is stored as 0 and the width as 1.
 * OnCursorRowCommand keeps a row's enabled controls in step with its display box and line style.
 */
#include "graph/core/settings_page.h"

#include <cstdio>
#include <cstdlib>

#include "controls/color_ctrl.h"
#include "data/util/text_fit.h"
#include "platform/gui/controls.h"
#include "platform/gui/messages.h"
#include "platform/message_box.h"

namespace {

// The longest label in bytes. StoreCursorRow copies up to this many into record.label, so that
// field must not be smaller.
constexpr std::size_t kLabelBytes = 29;
// The pages' line combos show samples alone, in items 15 pixels high.
constexpr int kLineItemHeight = 15;

// The selected value; without a selection the first item's, or `fallback` for an empty list.
std::int32_t SelectedOrFirst(CLineCombo* combo, std::int32_t fallback) {
    if (!combo) return fallback;
    int value = fallback;
    if (combo->GetSelectedValue(value) < 0 && !combo->items.empty()) value = combo->items.front().value;
    return value;
}

}  // namespace

bool CSettingsPage::CheckFields() {
    int failedId = 0;
    std::string message;
    if (Validate(&failedId, &message)) return true;
    CDataExchange dx(this, TRUE);
    // Names the control at fault, so it has to come before Fail reports the message.
    dx.PrepareCtrl(failedId);
    dx.Fail(message);
    return false;
}

void CSettingsPage::OnCancel() {
    // Cancel is handed to the parent as a click on its Cancel button; the page does not close
    // itself.
    if (CWnd* dialog = GetParent()) dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void CSettingsPage::EnableItem(int id, bool enable) {
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

void CSettingsPage::ShowItem(int id, bool show) {
    if (CWnd* item = GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

CComboBox* CSettingsPage::Combo(int id) const {
    // Null when the item is missing or is not a combo box, so callers have to test the result.
    return dynamic_cast<CComboBox*>(GetDlgItem(id));
}

void CSettingsPage::SetCheck(int id, bool checked) {
    CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool CSettingsPage::IsChecked(int id) const {
    return IsDlgButtonChecked(id) == BST_CHECKED;
}

double CSettingsPage::EditNumber(int id, std::size_t maxChars) const {
    std::string text = GetDlgItemText(id);
    // A maxChars of 0 means no limit. With 5, "12345.67" is read as 12345; text that starts with
    // no number gives 0.
    if (maxChars > 0 && text.size() > maxChars) text.resize(maxChars);
    return std::strtod(text.c_str(), nullptr);
}

int CSettingsPage::EditInteger(int id, std::size_t maxChars) const {
    std::string text = GetDlgItemText(id);
    if (maxChars > 0 && text.size() > maxChars) text.resize(maxChars);
    // Reading stops at the first character that is not part of an integer: "12.9" gives 12 and an
    // empty field 0.
    return std::atoi(text.c_str());
}

void CSettingsPage::SetEditFormat(int id, const char* format, double value) {
    char text[64];
    // The format must take exactly one double; a result longer than 63 characters is cut.
    std::snprintf(text, sizeof text, format, value);
    SetDlgItemText(id, text);
}

void CSettingsPage::SetEditInt(int id, int value) {
    SetDlgItemText(id, std::to_string(value));
}

CLineCombo* CSettingsPage::FindLineCombo(int id) const {
    const auto found = lineCombos_.find(id);
    return found != lineCombos_.end() ? found->second.get() : nullptr;
}

CLineCombo* CSettingsPage::BindLineCombo(int id, bool widths) {
    // A second call returns the same combo, so an item is not subclassed twice.
    if (CLineCombo* bound = FindLineCombo(id)) return bound;
    if (!GetDlgItem(id)) return nullptr;
    std::unique_ptr<CLineCombo> combo;
    if (widths)
        combo = std::make_unique<CLineWidthCombo>();
    else
        combo = std::make_unique<CLineStyleCombo>();
    // On failure the new combo is destroyed and nothing is stored, so a later call tries again.
    if (!combo->SubclassDlgItem(static_cast<UINT>(id), this)) return nullptr;
    combo->Init(false, kLineItemHeight);
    return lineCombos_.emplace(id, std::move(combo)).first->second.get();
}

void CSettingsPage::FillLineCombos(int styleId, int widthId, std::int32_t style, std::int32_t width) {
    if (auto* combo = dynamic_cast<CLineStyleCombo*>(BindLineCombo(styleId, false))) {
        // Done before SelectStyle, so the first item remains the choice if that selects nothing.
        combo->SetCurSel(0);
        combo->SelectStyle(style);
    }
    if (auto* combo = dynamic_cast<CLineWidthCombo*>(BindLineCombo(widthId, true))) {
        combo->SetCurSel(0);
        combo->SelectWidth(width);
    }
    // Comes last because it reads the style just selected; false leaves the recorded width
    // showing.
    FollowLineStyle(styleId, widthId, false);
}

std::int32_t CSettingsPage::SelectedLineStyle(int styleId) const {
    return SelectedOrFirst(FindLineCombo(styleId), 0);
}

std::int32_t CSettingsPage::SelectedLineWidth(int widthId) const {
    return SelectedOrFirst(FindLineCombo(widthId), 1);
}

// The width can be chosen only while the style is 0. For another style forceWidth also resets it
// to 1; without it the shown width stays, merely disabled.
void CSettingsPage::FollowLineStyle(int styleId, int widthId, bool forceWidth) {
    const bool solid = SelectedLineStyle(styleId) == 0;
    auto* width = dynamic_cast<CLineWidthCombo*>(FindLineCombo(widthId));
    if (!width) return;
    if (!solid && forceWidth) width->SelectWidth(1);
    // A row whose display is off keeps every control disabled.
    const CWnd* style = GetDlgItem(styleId);
    width->EnableWindow(solid && style && style->IsWindowEnabled() ? TRUE : FALSE);
}

void CSettingsPage::SetSwatchColor(int id, COLORREF color) {
    if (CWnd* swatch = GetDlgItem(id)) swatch->SendMessage(COLORCTRL_SETCOLOR, 0, static_cast<LPARAM>(color));
}

COLORREF CSettingsPage::SwatchColor(int id, COLORREF fallback) const {
    CWnd* swatch = GetDlgItem(id);
    return swatch ? static_cast<COLORREF>(swatch->SendMessage(COLORCTRL_GETCOLOR)) : fallback;
}

void CSettingsPage::FillCursorRow(const CursorRowIds& ids, const CursorRecord& record,
                                  const char* positionFormat) {
    // The length is bounded by the field, since a label that fills it may have no terminating
    // zero.
    std::string label(record.label, strnlen(record.label, sizeof record.label));
    TruncateDbcs(label, static_cast<int>(kLabelBytes));
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(ids.label))) edit->SetLimitText(kLabelBytes);
    SetDlgItemText(ids.label, label);
    // The record stores the opposite of the box: hidden 0 is a ticked display box, and crossOff
    // works the same way.
    SetCheck(ids.display, record.hidden == 0);
    SetCheck(ids.cross, record.crossOff == 0);
    SetSwatchColor(ids.color, record.color);
    FillLineCombos(ids.style, ids.width, record.lineStyle, record.lineWidth);
    SetEditFormat(ids.position, positionFormat, record.position);
    EnableCursorRow(ids, record.hidden == 0);
}

void CSettingsPage::StoreCursorRow(const CursorRowIds& ids, CursorRecord& record,
                                   std::size_t positionChars) const {
    std::string label = GetDlgItemText(ids.label);
    TruncateDbcs(label, static_cast<int>(kLabelBytes));
    // Cleared first so that a shorter label leaves no bytes of the old one behind it.
    std::memset(record.label, 0, sizeof record.label);
    std::memcpy(record.label, label.data(), label.size());
    record.hidden = IsChecked(ids.display) ? 0 : 1;
    record.crossOff = IsChecked(ids.cross) ? 0 : 1;
    // Without a swatch the record keeps the colour it had.
    record.color = SwatchColor(ids.color, record.color);
    record.lineStyle = SelectedLineStyle(ids.style);
    record.lineWidth = SelectedLineWidth(ids.width);
    record.position = EditNumber(ids.position, positionChars);
}

void CSettingsPage::EnableCursorRow(const CursorRowIds& ids, bool enable) {
    // The width is left out because FollowLineStyle sets it from the style combo's new state, and
    // so must run after this loop. The display box is left out so that the row can be switched on
    // again.
    for (int id : {ids.label, ids.cross, ids.color, ids.style, ids.position}) EnableItem(id, enable);
    FollowLineStyle(ids.style, ids.width, false);
}

bool CSettingsPage::OnCursorRowCommand(const CursorRowIds& ids, int id, int code) {
    if (id == ids.display && code == BN_CLICKED) {
        EnableCursorRow(ids, IsChecked(ids.display));
        return true;
    }
    if (id == ids.style && code == CBN_SELCHANGE) {
        // Forced here because the user changed the style: picking style 2 sets the width to 1 and
        // disables its combo.
        FollowLineStyle(ids.style, ids.width, true);
        return true;
    }
    return false;
}
