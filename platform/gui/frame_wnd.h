// The main frame window of a single-document program and its control bars: menu bar,
// accelerators, toolbars (buttons by command id, controls placed over separators, docking at
// the top or left in rows, floating), status bar with panes, and the command routing of the
// frame (active view, its document, the frame, the application). The frame runs the command
// updates of its bars when idle (UpdateCmdUIs) and of a popup menu when it opens.
// A control bar belongs to its frame's object (usually a member); the frame's object owns its
// view once a document template made it. User-interface thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/menu.h"
#include "platform/gui/wnd.h"

class CView;
class CDocument;
class CFrameWnd;

// Control-bar styles.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0080;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
constexpr DWORD TBSTYLE_FLAT = 0x0800;

// Ids of the frame's parts.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT ID_SEPARATOR = 0;

// Toolbar button styles.
constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;
constexpr UINT TBBS_CHECKBOX = 0x0002;
constexpr UINT TBBS_CHECKED = 0x0100;
constexpr UINT TBBS_INDETERMINATE = 0x0200;
constexpr UINT TBBS_DISABLED = 0x0400;

// Status-bar pane styles.
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;

struct CREATESTRUCT {
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    std::string lpszName;  // CP932
};

class CControlBar : public CWnd {
public:
    ~CControlBar() override;
    DWORD GetBarStyle() const { return barStyle_; }
    void SetBarStyle(DWORD style) { barStyle_ = style; }
    // The sides the bar may dock on (CBRS_ALIGN_*); 0 keeps it where it is.
    void EnableDocking(DWORD style) { dockStyle_ = style; }
    DWORD GetEnabledAlignment() const { return dockStyle_; }
    BOOL IsFloating() const;
    BOOL IsVisible() const { return IsWindowVisible(); }
    CFrameWnd* GetDockingFrame() const { return frame_; }
    // The dock area it stands in (AFX_IDW_DOCKBAR_*), 0 while floating or not docked.
    UINT GetDockBarId() const { return dockBarId_; }
    // Runs the command updates of the bar's items through `target`.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {}
    // The size the bar takes when docked horizontally (or vertically).
    virtual SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) { return SIZE{}; }

    // Notifications of the controls inside go to the bar's own handlers, else to the frame.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL CreateBar(CWnd* parent, DWORD style, UINT id, bool statusBar);
    friend class CFrameWnd;
    friend struct FrameAccess;
    CFrameWnd* frame_ = nullptr;
    DWORD barStyle_ = 0;
    DWORD dockStyle_ = 0;
    UINT dockBarId_ = 0;
};

class CToolBar : public CControlBar {
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, const RECT& borders = RECT{},
                  UINT id = AFX_IDW_TOOLBAR) {
        return Create(parent, style, id);
    }
    // The buttons of the registered toolbar template; FALSE when it is unknown.
    BOOL LoadToolBar(UINT resourceId);
    BOOL SetButtons(const UINT* ids, int count);
    // Appends a button (or separator); returns its index.
    int AddButton(UINT id, UINT style = TBBS_BUTTON, std::string_view label = {});
    int GetCount() const { return static_cast<int>(buttons_.size()); }
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    // In the bar's client coordinates.
    void GetItemRect(int index, RECT* rect) const;
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    // For a separator `width` is its width in pixels; otherwise the image index (kept).
    void SetButtonInfo(int index, UINT id, UINT style, int width);
    void GetButtonInfo(int index, UINT& id, UINT& style, int& width) const;
    void SetButtonText(int index, std::string_view text);
    SIZE GetButtonSize() const { return SIZE{buttonWidth_, buttonHeight_}; }

    // As a user's press of the button: WM_COMMAND to the frame when it is enabled.
    BOOL ClickButton(UINT id);

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

    struct Button {
        UINT id = 0;
        UINT style = 0;
        int width = 0;  // separators
        std::string label;
        std::string tooltip;
        int image = -1;  // in the toolbar's bitmap
    };
    UINT GetBitmapId() const { return bitmapId_; }
    const Button& GetButton(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

private:
    void Relayout();
    std::vector<Button> buttons_;
    int buttonWidth_ = 23;
    int buttonHeight_ = 22;
    UINT bitmapId_ = 0;

    // Made by its own Create only: CWnd's stays out of reach.
    using CWnd::Create;
};

class CStatusBar : public CControlBar {
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT id = AFX_IDW_STATUS_BAR);
    // Pane 0 (ID_SEPARATOR) is the message pane and stretches; the others start with the
    // text of their string resource and its width. The command updates set a pane's text and
    // enable or disable it (a disabled pane shows no text); a pane without an update handler
    // keeps its text and stays enabled.
    BOOL SetIndicators(const UINT* ids, int count);
    int GetCount() const { return static_cast<int>(panes_.size()); }
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    BOOL SetPaneText(int index, std::string_view text, BOOL update = TRUE);
    std::string GetPaneText(int index) const;
    // The extent of a text in the bar's font, in pixels.
    SIZE GetTextExtent(std::string_view text) const;

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

private:
    struct Pane {
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        std::string text;
    };
    void Relayout();
    std::vector<Pane> panes_;

    // Made by its own Create only: CWnd's stays out of reach.
    using CWnd::Create;
};

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // The size and title of the window to come; FALSE stops the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // A top-level frame with the menu, the accelerators and the title (the first part of the
    // string) registered under `resourceId`; each may be missing. Sends WM_CREATE.
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr);
    BOOL Create(std::string_view title, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0) override;

    // The menu bar; null while the frame has none.
    CMenu* GetMenu() const;
    // Shows `menu` (null removes the bar); the frame takes the menu tree over.
    BOOL SetMenu(CMenu* menu);
    BOOL SetMenu(HMENU menu);
    void DrawMenuBar();
    HMENU m_hMenuDefault = nullptr;
    HACCEL m_hAccelTable = nullptr;
    BOOL m_bAutoMenuEnable = TRUE;

    CView* GetActiveView() const { return activeView_; }
    void SetActiveView(CView* view) { activeView_ = view; }
    CDocument* GetActiveDocument() const;

    // Places the bars and the view; the frame calls it when its size or a bar changes.
    virtual void RecalcLayout(BOOL notify = TRUE);
    void EnableDocking(DWORD style) { dockStyle_ = style; }
    // Docks `bar` in the area `dockBarId` (0: the first its alignment allows); `rect` in
    // screen coordinates picks the row (by its top) and the place in the row (by its left).
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, const RECT* rect = nullptr);
    // Floats the bar in a small window of its own at the screen point.
    void FloatControlBar(CControlBar* bar, POINT point, DWORD style = CBRS_ALIGN_TOP);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    CControlBar* GetControlBar(UINT id) const;
    // The dock area's rectangle in screen coordinates (empty when it holds no bar).
    void GetDockAreaRect(UINT dockBarId, RECT* rect) const;
    // The area the view fills, in client coordinates.
    void GetViewRect(RECT* rect) const;

    void SetMessageText(std::string_view text);
    // Runs the command updates of every bar (what the frame does when idle).
    void UpdateCmdUIs();

    BOOL OnCmdMsg(UINT id, int code, CCmdUI* ui) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A key as the accelerators see it; TRUE when it was a command (sent as WM_COMMAND).
    BOOL TranslateAccelerator(UINT virtualKey, BYTE modifiers);

    // For the document template: the view becomes the frame's pane.
    void AdoptView(std::unique_ptr<CView> view);

    struct Impl;
    Impl* frameImpl() const { return frame_.get(); }

protected:
    // Runs the command updates of a popup menu before it opens.
    virtual void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    void OnDestroy() override;

private:
    friend class CControlBar;
    void AttachBar(CControlBar* bar, bool statusBar);
    void DetachBar(CControlBar* bar);
    std::unique_ptr<Impl> frame_;
    CView* activeView_ = nullptr;
    std::unique_ptr<CView> ownedView_;
    DWORD dockStyle_ = 0;
};
