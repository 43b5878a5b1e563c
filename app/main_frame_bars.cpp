// The main frame's control bars: the status bar and the toolbars, their start-up places from
// the application's layout rows, and where they stand when the window goes.
#include <algorithm>
#include <cstdlib>

#include "app/mvx_app.h"
#include "app/mvx_main_frame.h"
#include "graph/core/host_messages.h"
#include "manager/state_flags.h"
#include "platform/gui/copy_link.h"
#include "platform/gui/qt_window_services.h"
#include "res/command_ids.h"
#include "res/resources.h"

namespace {

constexpr DWORD kToolBarStyle =
    WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
constexpr UINT kStatusIndicators[] = {ID_SEPARATOR, 106, 102};

ToolBarLayoutRow* FindRow(int toggleCommand, int resource) {
    std::vector<ToolBarLayoutRow>& rows = GetMvxApp()->toolBarLayout;
    return toggleCommand != -1 ? FindLayoutRowByCommand(rows, toggleCommand)
                               : FindLayoutRowByResource(rows, resource);
}

// Rows of the saved layout overlap by their borders, so a bar belongs to the row whose top
// lies less than half a bar's height above its own.
bool SameRow(const RECT& rowRect, const RECT& rect) {
    const int half = std::max(1, (rowRect.bottom - rowRect.top) / 2);
    return std::abs(rect.top - rowRect.top) < half;
}

}  // namespace

CMvxMainFrame::~CMvxMainFrame() {
    if (CMvxApp* app = GetMvxApp()) {
        CloseCursorEuCoefDlg(0);
        CloseCursorDbCalDlg(0);
        for (ToolBarLayoutRow& row : app->toolBarLayout) row.bar = nullptr;
    }
}

int CMvxMainFrame::OnCreate() {
    if (CFrameWnd::OnCreate() == -1) return -1;
    m_fontBar.CreatePointFont(100, "ＭＳ Ｐゴシック");
    LOGFONT bold;
    bold.lfHeight = 100;
    bold.lfWeight = 700;
    bold.lfCharSet = DEFAULT_CHARSET;
    bold.lfOutPrecision = 0;
    bold.lfClipPrecision = 0;
    bold.lfQuality = 0;
    bold.lfPitchAndFamily = FIXED_PITCH;
    bold.lfFaceName = "ＭＳ Ｐゴシック";
    m_fontBarBold.CreatePointFontIndirect(bold);
    // A bar that cannot be made leaves the window without it.
    CreateBars();
    for (const ToolBarLayoutRow& row : GetMvxApp()->toolBarLayout) {
        if (row.bar != nullptr) row.bar->EnableDocking(CBRS_ALIGN_ANY);
    }
    EnableDocking(CBRS_ALIGN_ANY);
    DockBars();
    RestoreFloatingBars();
    ShowOutputBar(FALSE);
    StartPeriodicCheckTimer();
    // Other processes reach the frame only through the per-user local channel, and only with
    // the two trigger notices. The link answers for the windows the services list, so they
    // come first: without them no window of this copy could be named and every post is refused.
    plat::InstallQtWindowServices();
    plat::StartCopyLink({kMsgTriggerDeleted, kMsgTriggerDisplay});
    return 0;
}

BOOL CMvxMainFrame::DestroyWindow() {
    plat::StopCopyLink();
    SaveBarRects();
    // The exit's write-back of the open condition, while a failure can still be shown over
    // this window.
    if (CMvxApp* app = GetMvxApp()) app->WriteBackConditionAtExit(m_hWnd);
    return CFrameWnd::DestroyWindow();
}

int CMvxMainFrame::CreateStatusBar() {
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) return -1;
    return m_wndStatusBar.SetIndicators(kStatusIndicators, 3) ? 0 : -1;
}

int CMvxMainFrame::CreateToolBar(CToolBar& bar, int toggleCommand, int resource, const char* title) {
    if (!bar.CreateEx(this, TBSTYLE_FLAT, kToolBarStyle, RECT{}, AFX_IDW_TOOLBAR)) return -1;
    if (resource != -1 && !bar.LoadToolBar(static_cast<UINT>(resource))) return -1;
    if (ToolBarLayoutRow* row = FindRow(toggleCommand, resource)) row->bar = &bar;
    bar.SetWindowText(title);
    return CreateBarControls(bar, toggleCommand, resource);
}

int CMvxMainFrame::CreateBars() {
    if (CreateStatusBar() == -1) return -1;
    struct BarEntry {
        CToolBar* bar;
        int toggleCommand;
        int resource;
        const char* title;
    };
    const BarEntry bars[] = {
        {&m_wndMainBar, kCmdToggleMainBar, kIdMainToolBar, "ﾒｲﾝ"},
        {&m_wndTimeBar, kCmdToggleTimeBar, kIdTimeToolBar, "時間"},
        {&m_wndFileBar, kCmdToggleFileBar, kIdFileToolBar, "ﾌｧｲﾙ"},
        {&m_wndGroupBar, kCmdToggleGroupBar, kIdGroupToolBar, "ｸﾞﾙｰﾌﾟ"},
        {&m_wndOutputBar, -1, kIdOutputToolBar, "ｱﾅﾛｸﾞ出力"},
        {&m_wndViewBar, kCmdToggleViewBar, kIdViewToolBar, "ﾋﾞｭｰ"},
        {&m_wndViewEditBar, kCmdToggleViewEditBar, kIdViewEditToolBar, "ﾋﾞｭｰ編集"},
        {&m_wndScaleBar, kCmdToggleScaleBar, kIdScaleToolBar, "ｽｹｰﾙ"},
        {&m_wndDataBar, kCmdToggleDataBar, -1, "ﾃﾞｰﾀ"},
    };
    for (const BarEntry& entry : bars) {
        if (CreateToolBar(*entry.bar, entry.toggleCommand, entry.resource, entry.title) == -1) return -1;
    }
    SetupDataBar();
    return 0;
}

void CMvxMainFrame::SetupDataBar() {
    for (const DataToolButton& entry : GetMvxApp()->dataToolButtons) {
        ToolBarLayoutRow* row = FindRow(entry.toggleCommand, -1);
        if (row == nullptr || row->bar == nullptr) continue;
        if (CToolBar* bar = dynamic_cast<CToolBar*>(row->bar))
            bar->AddButton(static_cast<UINT>(entry.command), static_cast<UINT>(entry.style & 0xFF));
    }
}

void CMvxMainFrame::DockBars() {
    m_dockedBars.clear();
    m_floatingBars.clear();
    for (const ToolBarLayoutRow& row : GetMvxApp()->toolBarLayout) {
        if (row.bar == nullptr) continue;
        const BarPlacement placement{row.rect, row.bar, row.toggleCommand};
        (row.floating ? m_floatingBars : m_dockedBars).push_back(placement);
    }
}

void CMvxMainFrame::RestoreFloatingBars() {
    std::stable_sort(
        m_dockedBars.begin(), m_dockedBars.end(), [](const BarPlacement& a, const BarPlacement& b) {
            return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
        });
    RECT frame{};
    GetWindowRect(&frame);
    // A new bar stands in a row of its own above the rows docked so far, where a docking at a
    // place would find it. So every bar first gets a row of its own at the bottom, in saved
    // order (the floating ones last); then the following bars of each saved row dock at their
    // saved left in the row where its first bar actually landed.
    for (const BarPlacement& placement : m_dockedBars)
        DockControlBar(placement.bar, AFX_IDW_DOCKBAR_TOP, nullptr);
    for (const BarPlacement& placement : m_floatingBars)
        DockControlBar(placement.bar, AFX_IDW_DOCKBAR_TOP, nullptr);
    const BarPlacement* rowFirst = nullptr;
    for (const BarPlacement& placement : m_dockedBars) {
        if (rowFirst == nullptr || !SameRow(rowFirst->rect, placement.rect)) {
            rowFirst = &placement;
            continue;
        }
        RECT landed{};
        rowFirst->bar->GetWindowRect(&landed);
        RECT at{frame.left + placement.rect.left, landed.top, 0, 0};
        at.right = at.left + placement.rect.right - placement.rect.left;
        at.bottom = at.top + placement.rect.bottom - placement.rect.top;
        DockControlBar(placement.bar, AFX_IDW_DOCKBAR_TOP, &at);
    }
    const RECT work = plat::GetDesktopWorkArea();
    for (const BarPlacement& placement : m_floatingBars) {
        const POINT corner{placement.rect.left, placement.rect.top};
        if (corner.x >= work.left && corner.x < work.right && corner.y >= work.top &&
            corner.y < work.bottom) {
            FloatControlBar(placement.bar, corner, CBRS_ALIGN_TOP);
            continue;
        }
        // Saved on a screen that is no longer there: docked at the top, keeping its size.
        POINT origin{0, 0};
        ClientToScreen(&origin);
        RECT at{origin.x, origin.y, origin.x + placement.rect.right - placement.rect.left,
                origin.y + placement.rect.bottom - placement.rect.top};
        DockControlBar(placement.bar, AFX_IDW_DOCKBAR_TOP, &at);
    }
}

void CMvxMainFrame::SaveBarRects() {
    CMvxApp* app = GetMvxApp();
    if (app == nullptr || m_hWnd == nullptr) return;
    for (ToolBarLayoutRow& row : app->toolBarLayout) SaveBarRect(row);
}

void CMvxMainFrame::SaveBarRect(ToolBarLayoutRow& row) {
    if (row.bar == nullptr || row.bar->m_hWnd == nullptr || m_hWnd == nullptr) return;
    RECT frame{};
    GetWindowRect(&frame);
    row.bar->GetWindowRect(&row.rect);
    row.floating = row.bar->IsFloating() ? 1 : 0;
    if (!row.floating) {
        row.rect.left -= frame.left;
        row.rect.right -= frame.left;
        row.rect.top -= frame.top;
        row.rect.bottom -= frame.top;
    }
}

CToolBar* CMvxMainFrame::BarOfToggle(int toggleCommand) {
    switch (toggleCommand) {
        case kCmdToggleViewBar:
            return &m_wndViewBar;
        case kCmdToggleFileBar:
            return &m_wndFileBar;
        case kCmdToggleGroupBar:
            return &m_wndGroupBar;
        case kCmdToggleMainBar:
            return &m_wndMainBar;
        case kCmdToggleViewEditBar:
            return &m_wndViewEditBar;
        case kCmdToggleTimeBar:
            return &m_wndTimeBar;
        case kCmdToggleScaleBar:
            return &m_wndScaleBar;
        case kCmdToggleDataBar:
            return &m_wndDataBar;
        default:
            return nullptr;
    }
}

void CMvxMainFrame::ApplyToolBarLayout() {
    CMvxApp* app = GetMvxApp();
    if (app == nullptr) return;
    for (const ToolBarLayoutRow& row : app->toolBarLayout) {
        CToolBar* bar = BarOfToggle(row.toggleCommand);
        if (bar != nullptr && bar->m_hWnd != nullptr) ShowControlBar(bar, row.visible ? TRUE : FALSE, FALSE);
    }
}

void CMvxMainFrame::ShowOutputBar(BOOL show) {
    if (m_wndOutputBar.m_hWnd == nullptr) return;
    ShowControlBar(&m_wndOutputBar, show, FALSE);
    if (!show) return;
    // The bar always opens in event mode with the first event chosen.
    SetOutputMode(0);
    if (m_wndOutputBar.modeCombo.m_hWnd != nullptr) m_wndOutputBar.modeCombo.SetCurSel(0);
    FillOutputEventCombo();
    SelectOutputEvent(0);
}

void CMvxMainFrame::ShowStatusBar(BOOL show) {
    if (m_wndStatusBar.m_hWnd != nullptr) ShowControlBar(&m_wndStatusBar, show, FALSE);
}

void CMvxMainFrame::ShowMenuBar(BOOL show) {
    if (show) {
        if (m_hHiddenMenu == nullptr) return;
        SetMenu(m_hHiddenMenu);
        m_hHiddenMenu = nullptr;
    } else {
        CMenu* menu = GetMenu();
        if (m_hHiddenMenu != nullptr || menu == nullptr) return;
        // The menu tree stays alive while hidden; the frame only stops showing it.
        m_hHiddenMenu = menu->GetSafeHmenu();
        SetMenu(static_cast<HMENU>(nullptr));
    }
    DrawMenuBar();
}

void CMvxMainFrame::DockControlBarLeftOf(CControlBar* bar, CControlBar* leftOf) {
    if (bar == nullptr || leftOf == nullptr) return;
    RecalcLayout(TRUE);
    RECT rect{};
    leftOf->GetWindowRect(&rect);
    rect.left += 1;
    rect.right += 1;
    const DWORD style = leftOf->GetBarStyle();
    UINT area = AFX_IDW_DOCKBAR_TOP;
    if ((style & CBRS_ALIGN_TOP) != 0)
        area = AFX_IDW_DOCKBAR_TOP;
    else if ((style & CBRS_ALIGN_BOTTOM) != 0)
        area = AFX_IDW_DOCKBAR_BOTTOM;
    else if ((style & CBRS_ALIGN_LEFT) != 0)
        area = AFX_IDW_DOCKBAR_LEFT;
    else if ((style & CBRS_ALIGN_RIGHT) != 0)
        area = AFX_IDW_DOCKBAR_RIGHT;
    DockControlBar(bar, area, &rect);
}

void CMvxMainFrame::UpdateToolBarChecks() {
    CMvxApp* app = GetMvxApp();
    if (app == nullptr) return;
    for (const ToolBarLayoutRow& row : app->toolBarLayout) {
        CToolBar* bar = BarOfToggle(row.toggleCommand);
        if (bar != nullptr && row.bar != nullptr && bar->m_hWnd != nullptr && bar->IsWindowVisible() &&
            row.visible == 0)
            ShowControlBar(bar, FALSE, FALSE);
    }
    CLxDataManager* manager = app->currentDataManager;
    if (manager->GetAnalogOutputState() == 0 && m_wndOutputBar.m_hWnd != nullptr &&
        m_wndOutputBar.IsWindowVisible() && (manager->GetStateFlags() & kStateAnalogOutput) == 0)
        ShowOutputBar(FALSE);
}

void CMvxMainFrame::RecalcLayout(BOOL notify) {
    CFrameWnd::RecalcLayout(notify);
    CMvxApp* app = GetMvxApp();
    if (app == nullptr || (app->currentDataManager->GetStateFlags() & kStateMonitoring) != 0) return;
    UpdateToolBarChecks();
    UpdateTitle();
}
