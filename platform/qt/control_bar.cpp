// What every control bar shares: its widget in the frame and the routing of its controls'
// notifications to the frame.
#include "platform/gui/frame_wnd.h"
#include "platform/gui/win_app.h"
#include "platform/qt/font_map.h"
#include "platform/qt/frame_wnd_impl.h"

using namespace plat::gui_detail;

namespace plat::gui_detail {

QFont BarFont() {
    return MapFont("ＭＳ Ｐゴシック", 12);
}

}  // namespace plat::gui_detail

namespace {

struct BarImpl : WndImpl {
    using WndImpl::WndImpl;
    ~BarImpl() override {
        if (auto* w = dynamic_cast<BarWidget*>(widget.data())) w->Detach();
    }
};

}  // namespace

BOOL CControlBar::CreateBar(CWnd* parent, DWORD style, UINT id, bool statusBar) {
    auto* frame = dynamic_cast<CFrameWnd*>(parent);
    if (m_hWnd || !frame || !frame->impl()) return FALSE;
    plat::EnsureGuiApplication();
    auto impl = std::make_unique<BarImpl>(this);
    QWidget* widget = statusBar ? MakeStatusBarWidget(static_cast<CStatusBar*>(this))
                                : MakeToolBarWidget(static_cast<CToolBar*>(this));
    widget->setParent(frame->impl()->widget);
    widget->setFont(BarFont());
    impl->widget = widget;
    barStyle_ = style & ~(WS_CHILD | WS_VISIBLE);
    Attach(std::move(impl), parent, id);
    frame_ = frame;
    frame->AttachBar(this, statusBar);
    if (style & WS_VISIBLE) widget->show();
    frame->RecalcLayout();
    return TRUE;
}

CControlBar::~CControlBar() {
    // Bars are members of the frame's class: they go before the frame does.
    if (frame_) frame_->DetachBar(this);
}

BOOL CControlBar::IsFloating() const {
    return frame_ && FrameAccess::Of(frame_)->floating.count(const_cast<CControlBar*>(this)) != 0;
}

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    // What the bar does not handle itself is the frame's.
    return frame_ && frame_->m_hWnd ? static_cast<BOOL>(frame_->SendMessage(WM_COMMAND, wParam, lParam))
                                    : FALSE;
}

BOOL CControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
    if (!frame_ || !frame_->m_hWnd) return FALSE;
    *result = frame_->SendMessage(WM_NOTIFY, wParam, lParam);
    return TRUE;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    // Scroll messages of the controls inside reach the frame when the bar leaves them.
    if (message == WM_DESTROY && frame_) frame_->DetachBar(this);
    return result;
}
