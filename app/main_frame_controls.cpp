// The controls of the main frame's toolbars: each stands where a placeholder button was, which
// becomes a separator of the control's width; all use the bar font.
#include <span>
#include <string_view>

#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "res/command_ids.h"

namespace {

// Builds the child windows that sit on the toolbars from constant tables, one table for each bar.
// CreateBarControls picks the table by the address of the bar it is given, turns the named
// placeholder buttons into separators and creates each control at its separator's rectangle,
// shifted by the row's offsets. The control objects are members of the bar objects, so a row's
// kind and id only choose which member to create. Rows run in table order, and rows that share a
// placeholder must stand next to each other. The first failure ends the work with -1 and leaves
// the controls made so far.
enum class Kind { kStatic, kLabel, kSlider, kCombo, kEdit };

// A control's place and look. Rows sharing a placeholder repeat separatorWidth, but only the first
// of them is read for it.
struct BarControl {
    int placeholder;
    int separatorWidth;
    Kind kind;
    UINT id;
    int dx, dy, width, height;  // height 0: the placeholder's
    // WS_CHILD is added on creation. Leaving out WS_VISIBLE makes the control start hidden, which
    // is how several controls can share one slot.
    DWORD style;
    std::string_view text;
};

constexpr DWORD kSunken = SS_CENTER;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL;

// Placeholder, control and where it goes (left and top offsets from the placeholder).
const BarControl kTimeControls[] = {
    {kCtlTimeText, 250, Kind::kLabel, kCtlTimeText, 0, 0, 70, 0, WS_VISIBLE, "0:00:00"},
    {kCtlTimeText, 250, Kind::kSlider, kCtlTimeSlider, 72, 0, 200, 0, WS_VISIBLE, ""},
};
// The file name text and the file combo cover the same slot; the text starts visible and the combo
// hidden. A combo's height of 200 includes its dropped list.
const BarControl kFileControls[] = {
    {kCtlTriggerText, 50, Kind::kStatic, kCtlTriggerText, 2, 0, 45, 0, WS_VISIBLE | kSunken, ""},
    {kCtlFileSlot, 200, Kind::kStatic, kCtlFileNameText, 2, 0, 195, 0, WS_VISIBLE | kSunken, ""},
    {kCtlFileSlot, 200, Kind::kCombo, kCtlFileCombo, 2, 0, 195, 200, kDropList, ""},
};
const BarControl kGroupControls[] = {
    {kCtlGroupSlot, 120, Kind::kCombo, kCtlGroupCombo, 2, 0, 115, 200,
     WS_VISIBLE | WS_DISABLED | CBS_DROPDOWNLIST, ""},
};
// Two controls share the mode slot and three the output event slot, with one visible in each at
// the start. The kMsgOutputMode handler later swaps timeEdit and eventCombo.
const BarControl kOutputControls[] = {
    {kCtlModeSlot, 70, Kind::kStatic, kCtlModeLabel, 2, 0, 65, 0, kSunken, "ｲﾍﾞﾝﾄ"},
    {kCtlModeSlot, 70, Kind::kCombo, kCtlModeCombo, 2, 0, 65, 200, WS_VISIBLE | CBS_DROPDOWNLIST, ""},
    {kCtlOutputEventSlot, 90, Kind::kStatic, kCtlSecondLabel, 2, 0, 85, 0, kSunken, ""},
    {kCtlOutputEventSlot, 90, Kind::kEdit, kCtlTimeEdit, 2, 0, 85, 0, WS_BORDER, "0:00:00"},
    {kCtlOutputEventSlot, 90, Kind::kCombo, kCtlOutputEventCombo, 2, 0, 85, 200,
     WS_VISIBLE | CBS_DROPDOWNLIST, ""},
};
const BarControl kViewControls[] = {
    {kCtlViewCombo, 120, Kind::kCombo, kCtlViewCombo, 2, 1, 115, 200,
     WS_VISIBLE | WS_DISABLED | CBS_DROPDOWNLIST, ""},
};
const BarControl kViewEditControls[] = {
    {kCtlSplitCombo, 120, Kind::kCombo, kCtlSplitCombo, 2, 1, 115, 200,
     WS_VISIBLE | WS_DISABLED | CBS_DROPDOWNLIST, ""},
    {kCtlGraphCombo, 145, Kind::kCombo, kCtlGraphCombo, 2, 1, 140, 400,
     WS_VISIBLE | WS_DISABLED | CBS_DROPDOWNLIST, ""},
};

// Taking the array by reference lets N be deduced from the table, so adding a row needs no count
// to be changed.
template <std::size_t N>
std::span<const BarControl> Span(const BarControl (&table)[N]) {
    return {table, N};
}

}  // namespace

// Returns 0 when every row was created and -1 otherwise. A bar that matches none of the tables
// keeps an empty span and returns 0.
int CMvxMainFrame::CreateBarControls(CToolBar& bar, int toggleCommand, int resource) {
    std::span<const BarControl> table;
    if (&bar == &m_wndTimeBar) table = Span(kTimeControls);
    if (&bar == &m_wndFileBar) table = Span(kFileControls);
    if (&bar == &m_wndGroupBar) table = Span(kGroupControls);
    if (&bar == &m_wndOutputBar) table = Span(kOutputControls);
    if (&bar == &m_wndViewBar) table = Span(kViewControls);
    if (&bar == &m_wndViewEditBar) table = Span(kViewEditControls);
    std::vector<ToolBarLayoutRow>& rows = GetMvxApp()->toolBarLayout;
    ToolBarLayoutRow* row = toggleCommand != -1 ? FindLayoutRowByCommand(rows, toggleCommand)
                                                : FindLayoutRowByResource(rows, resource);
    int lastPlaceholder = -1;
    for (const BarControl& control : table) {
        const int index = bar.CommandToIndex(static_cast<UINT>(control.placeholder));
        if (index < 0) return -1;
        // Only the first row of a run converts the placeholder and counts it. The five rows of
        // kOutputControls therefore raise placeholderCount by 2, not 5.
        if (control.placeholder != lastPlaceholder) {
            bar.SetButtonInfo(index, static_cast<UINT>(control.placeholder), TBBS_SEPARATOR,
                              control.separatorWidth);
            if (row != nullptr) ++row->placeholderCount;
            lastPlaceholder = control.placeholder;
        }
        // Read anew for each row, after the separator has its width, because widening one item
        // moves those that follow it.
        RECT item{};
        bar.GetItemRect(index, &item);
        const int height = control.height != 0 ? control.height : item.bottom - item.top;
        // With an item starting at 100, the file combo (dx 2, width 195) spans 102 to 297, inside
        // the 200 wide separator.
        const RECT rect{item.left + control.dx, item.top + control.dy, item.left + control.dx + control.width,
                        item.top + control.dy + height};
        const DWORD style = WS_CHILD | control.style;
        CWnd* made = nullptr;
        bool ok = false;
        switch (control.kind) {
            case Kind::kLabel:
                ok = m_wndTimeBar.timeText.Create(control.text, rect, &bar, control.id);
                made = &m_wndTimeBar.timeText;
                break;
            case Kind::kSlider:
                ok = m_wndTimeBar.slider.Create(style, rect, &bar, control.id);
                // A starting scale only; UpdateTimeSlider replaces the upper end with the bar's
                // maxPosition.
                if (ok) m_wndTimeBar.slider.SetRange(0, 100);
                made = &m_wndTimeBar.slider;
                break;
            case Kind::kStatic: {
                // The last branch takes whatever id is left, so a new static row needs its own
                // test here or it would be created on secondLabel.
                CStatic* target = control.id == kCtlTriggerText    ? &m_wndFileBar.triggerText
                                  : control.id == kCtlFileNameText ? &m_wndFileBar.fileNameText
                                  : control.id == kCtlModeLabel    ? &m_wndOutputBar.modeLabel
                                                                   : &m_wndOutputBar.secondLabel;
                ok = target->Create(control.text, style, rect, &bar, control.id);
                made = target;
                break;
            }
            case Kind::kEdit:
                ok = m_wndOutputBar.timeEdit.Create(style, rect, &bar, control.id);
                if (ok) m_wndOutputBar.timeEdit.SetWindowText(control.text);
                made = &m_wndOutputBar.timeEdit;
                break;
            case Kind::kCombo: {
                // As with the statics, an id not tested here falls through, in this case to
                // graphCombo.
                CComboBox* target = control.id == kCtlFileCombo          ? &m_wndFileBar.fileCombo
                                    : control.id == kCtlGroupCombo       ? &m_wndGroupBar.groupCombo
                                    : control.id == kCtlModeCombo        ? &m_wndOutputBar.modeCombo
                                    : control.id == kCtlOutputEventCombo ? &m_wndOutputBar.eventCombo
                                    : control.id == kCtlViewCombo        ? &m_wndViewBar.viewCombo
                                    : control.id == kCtlSplitCombo       ? &m_wndViewEditBar.splitCombo
                                                                         : &m_wndViewEditBar.graphCombo;
                ok = target->Create(style, rect, &bar, control.id);
                // Entry 0 is selected to agree with the table, where the event combo is the
                // visible control of the neighbouring slot.
                if (ok && control.id == kCtlModeCombo) {
                    target->AddString("ｲﾍﾞﾝﾄ");
                    target->AddString("時間");
                    target->SetCurSel(0);
                }
                if (ok && control.id == kCtlOutputEventCombo) target->SetCurSel(0);
                made = target;
                break;
            }
        }
        if (!ok) return -1;
        // A control made hidden stays hidden when its bar is shown.
        if ((control.style & WS_VISIBLE) == 0) made->ShowWindow(SW_HIDE);
        made->SetFont(&m_fontBar, TRUE);
    }
    return 0;
}
