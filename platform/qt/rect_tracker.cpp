/*
 * Follows a rubber band from a mouse press to its release and leaves the result in m_rect.
 * TrackRubberBand blocks its caller: a nested event loop runs while an event filter on the
 * window's widget follows the mouse, redraws the band and ends the loop on release or Escape.
 * While a ScopedTrackerResponder is current, its answer takes the place of the mouse, with no loop
 * and no drawing. Responders are chained through one shared pointer, so they must be destroyed in
 * the reverse order of their creation.
 */
#include "platform/gui/rect_tracker.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/dc.h"
#include "platform/gdi_object.h"
#include "platform/qt/wnd_impl.h"

namespace {

plat::ScopedTrackerResponder*& CurrentResponder() {
    static plat::ScopedTrackerResponder* current = nullptr;
    return current;
}

// Inverts the outline of the band on the window's picture; twice leaves it as it was.
void InvertBand(CWnd* wnd, const RECT& r) {
    CDC* dc = wnd->GetDC();
    if (!dc) return;
    dc->SetROP2(R2_NOT);
    dc->SelectStockObject(NULL_BRUSH);
    CPen pen(PS_DOT, 1, RGB(0, 0, 0));
    dc->SelectObject(&pen);
    dc->SetBkMode(TRANSPARENT);
    RECT n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
           std::max(r.top, r.bottom)};
    // Rectangle leaves out its right and bottom edges, hence the + 1: a drag from (10, 10) to (4,
    // 30) is put in order and drawn as Rectangle(4, 10, 11, 31). A band without width or height
    // draws nothing, so the first MouseMove has nothing to erase.
    if (n.right - n.left > 0 && n.bottom - n.top > 0) dc->Rectangle(n.left, n.top, n.right + 1, n.bottom + 1);
    wnd->ReleaseDC(dc);
}

class BandFilter : public QObject {
public:
    BandFilter(CWnd* wnd, POINT start, QEventLoop* loop)
        : wnd_(wnd), rect_{start.x, start.y, start.x, start.y}, loop_(loop) {}
    // The mouse and key events listed here are kept from the widget while the loop runs; others,
    // such as paints, still reach it. Only a button release sets released_, so Escape ends the
    // loop as a cancelled drag.
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseMove: {
                const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
                InvertBand(wnd_, rect_);
                rect_.right = p.x();
                rect_.bottom = p.y();
                InvertBand(wnd_, rect_);
                return true;
            }
            case QEvent::MouseButtonRelease: {
                const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
                rect_.right = p.x();
                rect_.bottom = p.y();
                released_ = true;
                loop_->quit();
                return true;
            }
            case QEvent::KeyPress:
                if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) loop_->quit();
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyRelease:
                return true;
            default:
                return false;
        }
    }
    RECT rect() const { return rect_; }
    bool released() const { return released_; }

private:
    CWnd* wnd_;
    RECT rect_;
    QEventLoop* loop_;
    bool released_ = false;
};

}  // namespace

plat::ScopedTrackerResponder::ScopedTrackerResponder(Answer answer)
    : answer_(std::move(answer)), previous_(CurrentResponder()) {
    CurrentResponder() = this;
}
plat::ScopedTrackerResponder::~ScopedTrackerResponder() {
    CurrentResponder() = previous_;
}
plat::ScopedTrackerResponder* plat::ScopedTrackerResponder::Current() {
    return CurrentResponder();
}

BOOL CRectTracker::TrackRubberBand(CWnd* wnd, POINT point, BOOL allowInvert) {
    if (!wnd || !wnd->impl() || !wnd->impl()->widget) return FALSE;
    RECT band{point.x, point.y, point.x, point.y};
    bool released = false;
    if (plat::ScopedTrackerResponder* responder = plat::ScopedTrackerResponder::Current()) {
        POINT end = point;
        released = responder->Ask(point, &end);
        band.right = end.x;
        band.bottom = end.y;
    } else {
        QWidget* widget = wnd->impl()->widget;
        QEventLoop loop;
        BandFilter filter(wnd, point, &loop);
        widget->installEventFilter(&filter);
        widget->grabMouse();
        widget->grabKeyboard();
        loop.exec();
        if (CWnd::FromHandle(wnd->m_hWnd) == wnd && wnd->impl() && wnd->impl()->widget) {
            widget->releaseKeyboard();
            widget->releaseMouse();
            widget->removeEventFilter(&filter);
            InvertBand(wnd, filter.rect());
        }
        band = filter.rect();
        released = filter.released();
    }
    if (!allowInvert) {
        band = RECT{std::min(band.left, band.right), std::min(band.top, band.bottom),
                    std::max(band.left, band.right), std::max(band.top, band.bottom)};
    }
    // m_rect is set even when the result is FALSE, after a cancelled drag or a band without area,
    // so callers must check the result before using it.
    m_rect = band;
    return released && band.left != band.right && band.top != band.bottom ? TRUE : FALSE;
}
