/*
 * Runs the tabbed editing of a test condition on working copies and words the message for a
 * refused value. SetCondition copies the caller's records in, OnInitDialog creates the pages over
 * the copies, and a tab is stored through StorePages when it is left. That step also refreshes the
 * pages whose contents depend on the stored tab. OnOK stores the current tab, then the pages in
 * its list, and copies the result back, with an optional save step that can undo the copy.
 * FieldLabel finds the text that a user sees beside a control, so that ShowSettingError can name
 * the field.
 */
#include "condition/test_cond_dlg.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "condition/field_edit.h"
#include "condition/gx_test_cond_dlg.h"
#include "condition/lx_test_cond_dlg.h"
#include "data/util/error_info.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog_template.h"
#include "platform/message_box.h"
#include "platform/text.h"

namespace {

// A text that names something: not only punctuation (":" between time fields) or a unit.
bool NamesAField(const std::string& text) {
    // Units stand next to many edits and would otherwise win as the nearest label; the comparison
    // is exact, so a longer text containing a unit still counts.
    static const char* const kUnits[] = {"msec", "sec", "%", "分", "Hz", "mV", "V"};
    for (const char* unit : kUnits)
        if (text == unit) return false;
    // Bytes from 0x80 up belong to Japanese text and count as letters. The unsigned type matters:
    // std::isalnum is undefined for negative values other than EOF.
    for (const unsigned char c : text)
        if (c >= 0x80 || std::isalnum(c)) return true;
    return false;
}

// A label as it reads: "名称(&N)" and "&Name" without their mnemonic, without a trailing colon.
std::string WithoutMnemonic(std::string text) {
    // Four bytes go, from the last "(&" to its ")"; what follows stays, so "名称(&N):" becomes "名称:"
    // here and loses its colon at the end.
    if (const auto open = text.rfind("(&");
        open != std::string::npos && text.size() >= open + 4 && text[open + 3] == ')')
        text.erase(open, 4);
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A single '&' is dropped, while the first of a doubled pair is kept and the second
        // dropped: "A&&B" becomes "A&B".
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&') continue;
        plain += text[i];
        // The second byte of a double-byte character is copied together with the first, so that it
        // is not examined as a character of its own.
        if (plat::IsLeadByte(text[i]) && i + 1 < text.size()) plain += text[++i];
    }
    while (!plain.empty() && (plain.back() == ':' || plain.back() == ' ')) plain.pop_back();
    return plain;
}

// The rectangle may be in template units or in client pixels; a search must compare a field and
// labels in the same unit.
struct Placed {
    RECT rect;
    std::string text;
};

// The label among `labels` nearest left of `field` on its row, else the nearest above it in its
// column (a heading); null when none is.
const Placed* NearestLabel(const RECT& field, const std::vector<Placed>& labels) {
    // A label on the row must overlap the field vertically and start left of it. The smallest gap
    // wins: for a field starting at 100, labels ending at 60 and 90 give gaps of 40 and 10, and
    // the second is taken.
    const Placed* best = nullptr;
    int bestGap = 0;
    for (const Placed& label : labels) {
        const RECT& r = label.rect;
        const int gap = field.left - r.right;
        if (r.top < field.bottom && r.bottom > field.top && r.left < field.left && (!best || gap < bestGap)) {
            best = &label;
            bestGap = gap;
        }
    }
    if (best != nullptr) return best;
    // Reached only when the row has no label, so best is still null and the first heading found
    // sets bestGap. A gap of -1 is accepted, which allows a heading to overlap the field by one
    // unit.
    for (const Placed& label : labels) {
        const RECT& r = label.rect;
        const int gap = field.top - r.bottom;
        if (r.left < field.right && r.right > field.left && gap >= -1 && (!best || gap < bestGap)) {
            best = &label;
            bestGap = gap;
        }
    }
    return best;
}

}  // namespace

// Returns an empty string when the template, the control or a label cannot be found; callers then
// have to do without a name.
std::string FieldLabel(const CDialog& dialog, int field) {
    const DlgTemplate* layout = plat::FindDialogTemplate(dialog.GetTemplateId());
    if (layout == nullptr) return {};
    const DlgItemTemplate* target = nullptr;
    // Statics are passed over even if they carry the wanted id; should several controls match, the
    // last one is used.
    for (const DlgItemTemplate& item : layout->items)
        if (item.id == field && item.kind != DlgItemKind::Static) target = &item;
    if (target == nullptr) return {};
    // First as the template places the controls; a dialog that places its rows itself (the
    // channel dialog) is read where its controls stand now.
    std::vector<Placed> designed, standing;
    for (const DlgItemTemplate& item : layout->items) {
        if (item.kind != DlgItemKind::Static) continue;
        // The static's text as shown: a label filled in at run time has its id.
        const std::string text = item.id != -1 ? dialog.GetDlgItemText(item.id) : item.text;
        if (!NamesAField(text)) continue;
        designed.push_back({RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, text});
        // The same label is kept a second time at its present position, in client pixels, for the
        // fallback search below. Statics with id -1 cannot be looked up and so are missing from
        // that list.
        if (const CWnd* control = item.id != -1 ? dialog.GetDlgItem(item.id) : nullptr) {
            RECT r{};
            control->GetWindowRect(&r);
            dialog.ScreenToClient(&r);
            standing.push_back({r, text});
        }
    }
    // A combo box's height in the template is that of its drop-down list.
    const int height = target->kind == DlgItemKind::ComboBox ? std::min(target->cy, 12) : target->cy;
    const Placed* label =
        NearestLabel(RECT{target->x, target->y, target->x + target->cx, target->y + height}, designed);
    // The second search measures the field in client pixels too, matching the rectangles in
    // standing.
    if (label == nullptr) {
        if (const CWnd* control = dialog.GetDlgItem(field)) {
            RECT r{};
            control->GetWindowRect(&r);
            dialog.ScreenToClient(&r);
            label = NearestLabel(r, standing);
        }
    }
    return label != nullptr ? WithoutMnemonic(label->text) : std::string();
}

// With a label the text reads "設定値エラー: " and the name; without one, or with null fields, the
// general message stands alone.
void ShowSettingError(CWnd* owner, const CDialog* fields, int field) {
    std::string text = "設定値エラー";
    // The user is told which value to correct, not only that one is wrong.
    if (const std::string label = fields != nullptr ? FieldLabel(*fields, field) : std::string();
        !label.empty())
        text += ": " + label;
    plat::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text, kErrorCaption, MB_OK | MB_ICONSTOP);
}

// The numbers 0 to 2 are attached as item data, so callers should select and read by data;
// ResetContent allows the list to be refilled without duplicates.
void FillFanModes(CWnd* page, int comboId) {
    auto* fan = DlgItem<CComboBox>(page, comboId);
    if (!fan) return;
    fan->ResetContent();
    AddComboItem(fan, "停止しない", 0);
    AddComboItem(fan, "全停止", 1);
    AddComboItem(fan, "ﾄﾘｶﾞ中停止", 2);
}

// A failedControl_ of 0 means that no control was recorded, and the focus then stays where it is.
void CConditionPage::FocusFailedControl() {
    if (CWnd* control = failedControl_ ? GetDlgItem(failedControl_) : nullptr) control->SetFocus();
}

namespace {

// Indexed by TestCondTab, so the texts must keep the order of that enumeration.
const char* const kTabTexts[kTestCondTabCount] = {"計測",      "ﾁｬﾈﾙ", "ﾄﾘｶﾞ",      "T-Yｸﾞﾙｰﾌﾟ",
                                                  "X-Yｸﾞﾙｰﾌﾟ", "演算", "ﾘｻﾝﾌﾟﾘﾝｸﾞ", "ｺﾒﾝﾄ"};

}  // namespace

template <class Layout>
CTestCondDlg<Layout>::CTestCondDlg(CWnd* parent)
    : CDialog(kTestCondDlgId, parent),
      condition_(std::make_unique<Condition>()),
      afterInfo_(std::make_unique<AfterInfo>()) {
    // The defaults matter when the caller passes a null record: CopyIn skips it, and the pages
    // still have an initialised record to edit.
    Layout::Init(*condition_);
    InitAfterInfo(*afterInfo_);
    AddNotify(kTestCondTabCtrl, TCN_SELCHANGING, &CTestCondDlg::OnTabChanging);
    AddNotify(kTestCondTabCtrl, TCN_SELCHANGE, &CTestCondDlg::OnTabChange);
}

template <class Layout>
CTestCondDlg<Layout>::~CTestCondDlg() {
    // The pages are child windows of the dialog: they go before it.
    for (int tab = 0; tab < kTestCondTabCount; ++tab) {
        if (CConditionPage* page = GetPage(tab)) page->DestroyWindow();
    }
    DestroyWindow();
}

template <class Layout>
void CTestCondDlg<Layout>::SetCondition(int /*flag*/, Condition* condition, AfterInfo* afterInfo,
                                        int startTab, int resamplingMode, int channelContext) {
    // The pointers are kept for CopyBack, so the caller's records must outlive the dialog's use of
    // them.
    callerCondition_ = condition;
    callerAfterInfo_ = afterInfo;
    // An index outside 0 to 7 falls back to the measurement tab; startTab_ is later used to fetch
    // a page without another range check.
    startTab_ = startTab >= 0 && startTab < kTestCondTabCount ? startTab : 0;
    resamplingMode_ = resamplingMode;
    channelContext_ = channelContext;
    CopyIn();
}

template <class Layout>
void CTestCondDlg<Layout>::CopyIn() {
    if (callerCondition_) Layout::Copy(condition_.get(), callerCondition_);
    if (callerAfterInfo_) CopyAfterInfo(afterInfo_.get(), callerAfterInfo_);
}

template <class Layout>
void CTestCondDlg<Layout>::CopyBack() {
    if (callerCondition_) Layout::Copy(callerCondition_, condition_.get());
    if (callerAfterInfo_) CopyAfterInfo(callerAfterInfo_, afterInfo_.get());
}

template <class Layout>
BOOL CTestCondDlg<Layout>::OnInitDialog() {
    CDialog::OnInitDialog();
    // The context has to be set before Create, because a page may fill its controls in
    // OnInitDialog, as CTriggerPage does.
    pages_.SetContext(condition_.get(), afterInfo_.get(), resamplingMode_, channelContext_);

    auto* tabs = DlgItem<CTabCtrl>(this, kTestCondTabCtrl);
    RECT area = ControlRectOfTabs(tabs);
    const int creationOrder[] = {kTabMeasurement, kTabChannels,   kTabTyGroups, kTabXyGroups,
                                 kTabCalculation, kTabResampling, kTabTrigger,  kTabComment};
    // All pages are created at the start and hidden, so StorePages can refresh one that the user
    // has not opened yet.
    for (int tab : creationOrder) {
        CConditionPage* page = GetPage(tab);
        page->Create(page->GetTemplateId(), this);
        page->MoveWindow(area);
        page->ShowWindow(SW_HIDE);
    }
    if (tabs) {
        // Each item is inserted at its enumeration value, which lets OnTabChange use GetCurSel
        // directly as a tab number.
        for (int tab = 0; tab < kTestCondTabCount; ++tab) tabs->InsertItem(tab, kTabTexts[tab]);
        tabs->SetCurSel(startTab_);
    }
    // The page is shown explicitly: startTab_ already equals the selection, and OnTabChange
    // returns early in that case.
    ShowPage(startTab_);
    return TRUE;
}

template <class Layout>
RECT CTestCondDlg<Layout>::ControlRectOfTabs(CTabCtrl* tabs) const {
    RECT area{};
    if (!tabs) return area;
    tabs->GetWindowRect(&area);
    ScreenToClient(&area);
    // The tab row itself is a bar above the pages: the pages fill the dialog below it.
    RECT client{};
    GetClientRect(&client);
    RECT ok{};
    if (CWnd* button = GetDlgItem(IDOK)) {
        button->GetWindowRect(&ok);
        ScreenToClient(&ok);
    }
    // The old bottom of the tab row becomes the top of the page area. With the OK button at 400
    // the area ends at 396; without a button below the row it runs to the client bottom.
    area.top = area.bottom;
    area.bottom = ok.top > area.top ? ok.top - 4 : client.bottom;
    return area;
}

template <class Layout>
void CTestCondDlg<Layout>::ShowPage(int tab) {
    for (int t = 0; t < kTestCondTabCount; ++t) {
        if (CConditionPage* page = GetPage(t); page && page->GetSafeHwnd())
            page->ShowWindow(t == tab ? SW_SHOW : SW_HIDE);
    }
}

// Stores one tab first and refreshes its dependants afterwards, since they reload from the working
// records. Only the measurement and trigger tabs can refuse.
template <class Layout>
bool CTestCondDlg<Layout>::StorePages(int tab) {
    auto page = [this](int t) { return GetPage(t); };
    switch (tab) {
        case kTabMeasurement:
            // A refusal returns before the refreshes, leaving the other pages as they were.
            if (!page(kTabMeasurement)->Store()) return false;
            page(kTabChannels)->Refresh();
            page(kTabTrigger)->Refresh();
            return true;
        case kTabChannels:
            // The RO-1 list edits the working records directly; its Store writes nothing.
            page(kTabChannels)->Store();
            page(kTabTrigger)->Refresh();
            // The layout decides whether a channel edit can change what the measurement page
            // shows.
            if (Layout::kChannelTabReloadsMeasurement) page(kTabMeasurement)->Refresh();
            page(kTabTyGroups)->Refresh();
            page(kTabXyGroups)->Refresh();
            page(kTabResampling)->Refresh();
            return true;
        case kTabTrigger:
            return page(kTabTrigger)->Store();
        case kTabTyGroups:
        case kTabXyGroups:
        case kTabResampling:
            page(tab)->Store();
            return true;
        case kTabCalculation:
            page(kTabCalculation)->Store();
            // The resampling list can offer calculation results, so it is reloaded after they are
            // stored.
            page(kTabResampling)->Refresh();
            return true;
        // The comment tab ends here and is not stored on leaving; OnOK stores it.
        default:
            return true;
    }
}

template <class Layout>
void CTestCondDlg<Layout>::Refuse() {
    ShowSettingError(this, GetPage(startTab_), GetPage(startTab_)->GetFailedControl());
    GetPage(startTab_)->FocusFailedControl();
}

template <class Layout>
void CTestCondDlg<Layout>::OnTabChanging(NMHDR*, LRESULT* result) {
    // The approval is remembered so that OnTabChange does not store the same tab a second time; a
    // result of 1 keeps the selection where it is.
    changeApproved_ = StorePages(startTab_);
    if (!changeApproved_) Refuse();
    *result = changeApproved_ ? 0 : 1;
}

template <class Layout>
void CTestCondDlg<Layout>::OnTabChange(NMHDR*, LRESULT*) {
    auto* tabs = DlgItem<CTabCtrl>(this, kTestCondTabCtrl);
    if (!tabs) return;
    const int selected = tabs->GetCurSel();
    if (selected == startTab_) return;
    // A click on a tab changes the selection without asking first: the step runs now, and a
    // refusal puts the selection back.
    if (!changeApproved_ && !StorePages(startTab_)) {
        // startTab_ still names the refused tab here, and Refuse takes its page and failed control
        // from it.
        tabs->SetCurSel(startTab_);
        Refuse();
        return;
    }
    // An approval covers one change; the next one must run StorePages again.
    changeApproved_ = false;
    startTab_ = selected;
    ShowPage(startTab_);
}

template <class Layout>
void CTestCondDlg<Layout>::OnOK() {
    // The current tab has not been left yet, so it is the one that still needs its check.
    if (!StorePages(startTab_)) {
        Refuse();
        return;
    }
    // Every other page was validated when it was left: these results are not consulted.
    for (int tab : {kTabMeasurement, kTabChannels, kTabTrigger, kTabTyGroups, kTabXyGroups, kTabComment,
                    kTabCalculation, kTabResampling})
        GetPage(tab)->Store();
    if (!saveStep_) {
        CopyBack();
        EndDialog(IDOK);
        return;
    }
    // The caller's records before OK, for a save that fails.
    const auto keptCondition = callerCondition_ ? std::make_unique<Condition>(*callerCondition_) : nullptr;
    const auto keptAfterInfo = callerAfterInfo_ ? std::make_unique<AfterInfo>(*callerAfterInfo_) : nullptr;
    CopyBack();
    // On an error the working copies keep the edit, so pressing OK again retries with the user's
    // values.
    if (const ErrorInfo* error = saveStep_()) {
        if (keptCondition) *callerCondition_ = *keptCondition;
        if (keptAfterInfo) *callerAfterInfo_ = *keptAfterInfo;
        ShowErrorMessage(m_hWnd, *error);
        return;
    }
    EndDialog(IDOK);
}

// The member definitions are visible only in this source file, so a further layout needs its own
// instantiation here to link.
template class CTestCondDlg<LxCondLayout>;
template class CTestCondDlg<GxCondLayout>;
