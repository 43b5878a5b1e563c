// The frame's dock areas: bars docked in rows at the four sides, floating bars, and the layout
// of menu bar, bars and view.
#include <QFontMetrics>
#include <QMenuBar>
#include <algorithm>

#include "platform/gui/doc_view.h"
#include "platform/gui/frame_wnd.h"
#include "platform/qt/frame_wnd_impl.h"

using namespace plat::gui_detail;

// Every bar joins `bars` and so gets command updates, but the status bar gets no row: RecalcLayout
// gives it a fixed place at the bottom.
void CFrameWnd::AttachBar(CControlBar* bar, bool statusBar) {
    frame_->bars.push_back(bar);
    if (statusBar) {
        frame_->statusBar = static_cast<CStatusBar*>(bar);
        return;
    }
    // A new bar stands at its side in a row of its own until it is docked.
    const DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
    // A style may allow several sides, so the order of the tests decides: left, then right, then
    // bottom if top is not allowed too. Everything else, including no side at all, goes to the
    // top.
    const UINT area = (align & CBRS_ALIGN_LEFT)                                  ? AFX_IDW_DOCKBAR_LEFT
                      : (align & CBRS_ALIGN_RIGHT)                               ? AFX_IDW_DOCKBAR_RIGHT
                      : (align & CBRS_ALIGN_BOTTOM) && !(align & CBRS_ALIGN_TOP) ? AFX_IDW_DOCKBAR_BOTTOM
                                                                                 : AFX_IDW_DOCKBAR_TOP;
    bar->dockBarId_ = area;
    frame_->AreaOf(area)->rows.push_back(Impl::Row{{bar}});
    frame_->offsets[bar] = 0;
}

// Takes the bar out of every place that keeps a pointer to it: its row, the bar list, the offsets,
// the floating windows and the status bar slot. A record left behind would be used by a later
// layout.
void CFrameWnd::DetachBar(CControlBar* bar) {
    frame_->Remove(bar);
    frame_->bars.erase(std::remove(frame_->bars.begin(), frame_->bars.end(), bar), frame_->bars.end());
    frame_->offsets.erase(bar);
    if (auto it = frame_->floating.find(bar); it != frame_->floating.end()) {
        if (QWidget* w = it->second.data()) {
            w->hide();
            // Deferred deletion lets an event that the floating window is still handling finish.
            w->deleteLater();
        }
        frame_->floating.erase(it);
    }
    if (frame_->statusBar == bar) frame_->statusBar = nullptr;
    bar->frame_ = nullptr;
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const {
    for (CControlBar* bar : frame_->bars) {
        if (bar->GetDlgCtrlID() == static_cast<int>(id)) return bar;
    }
    return nullptr;
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, const RECT* rect) {
    if (!bar || bar->frame_ != this || bar == frame_->statusBar || !impl() || !impl()->widget) return;
    if (dockBarId == 0) {
        // An id of 0 leaves the side to the frame: the first that both bar and frame allow, tried
        // as top, bottom, left, right. A dockStyle_ of 0 sets no limit. With left and bottom
        // allowed, the bar goes to the bottom.
        const DWORD allowed = bar->GetEnabledAlignment() & (dockStyle_ ? dockStyle_ : CBRS_ALIGN_ANY);
        dockBarId = (allowed & CBRS_ALIGN_TOP)      ? AFX_IDW_DOCKBAR_TOP
                    : (allowed & CBRS_ALIGN_BOTTOM) ? AFX_IDW_DOCKBAR_BOTTOM
                    : (allowed & CBRS_ALIGN_LEFT)   ? AFX_IDW_DOCKBAR_LEFT
                    : (allowed & CBRS_ALIGN_RIGHT)  ? AFX_IDW_DOCKBAR_RIGHT
                                                    : AFX_IDW_DOCKBAR_TOP;
    }
    Impl::Area* area = frame_->AreaOf(dockBarId);
    if (!area) return;
    // Brings the area's rectangle and the rows' thicknesses up to date, since the search below
    // compares the drop point with them.
    RecalcLayout();
    // Leave the floating window or the old place.
    if (auto it = frame_->floating.find(bar); it != frame_->floating.end()) {
        QWidget* window = it->second.data();
        frame_->floating.erase(it);
        // The bar's widget must change parents before the floating window is deleted, because a Qt
        // parent deletes its children.
        bar->impl()->widget->setParent(impl()->widget);
        if (window) window->deleteLater();
    }
    frame_->Remove(bar);
    bar->dockBarId_ = dockBarId;
    // The bar's alignment style follows the side it stands on.
    const DWORD side = dockBarId == AFX_IDW_DOCKBAR_TOP      ? CBRS_ALIGN_TOP
                       : dockBarId == AFX_IDW_DOCKBAR_BOTTOM ? CBRS_ALIGN_BOTTOM
                       : dockBarId == AFX_IDW_DOCKBAR_LEFT   ? CBRS_ALIGN_LEFT
                                                             : CBRS_ALIGN_RIGHT;
    // The other style bits stay; only the alignment part is exchanged.
    bar->barStyle_ = (bar->barStyle_ & ~CBRS_ALIGN_ANY) | side;
    const bool visible = bar->impl()->widget && !bar->impl()->widget->isHidden();
    if (bar->impl()->widget) bar->impl()->widget->setVisible(visible || true);
    // Without a rectangle the bar gets a new row after the existing ones.
    if (!rect) {
        area->rows.push_back(Impl::Row{{bar}});
        frame_->offsets[bar] = 0;
        RecalcLayout();
        return;
    }
    // The rectangle is in screen coordinates: find the row by its top, the place by its left.
    QPoint origin = impl()->widget->mapToGlobal(QPoint(area->rect.left, area->rect.top));
    // `across` is the distance from the area's edge through its rows and `along` the place within
    // a row, so for a vertical area left and top swap roles. A negative `along` becomes 0.
    const int across = area->horizontal ? rect->top - origin.y() : rect->left - origin.x();
    const int along = std::max(0, area->horizontal ? rect->left - origin.x() : rect->top - origin.y());
    // Walks the rows from the area's edge, adding up their thicknesses. With two rows of 26
    // pixels, a distance of 30 falls in the second row, -5 makes a new row in front, and 60 passes
    // both and makes a new row at the end, the initial rowIndex.
    int start = 0;
    std::size_t rowIndex = area->rows.size();
    bool inRow = false;
    for (std::size_t r = 0; r < area->rows.size(); ++r) {
        // A row that the last layout broke into lines is as thick as all of them.
        int thickness = area->rows[r].laidOut;
        for (CControlBar* b : area->rows[r].bars) {
            const SIZE s = b->CalcFixedLayout(FALSE, area->horizontal);
            thickness = std::max(thickness, static_cast<int>(area->horizontal ? s.cy : s.cx));
        }
        if (across < start) {
            rowIndex = r;
            break;
        }
        if (across < start + thickness) {
            rowIndex = r;
            inRow = true;
            break;
        }
        start += thickness;
    }
    if (!inRow) area->rows.insert(area->rows.begin() + static_cast<std::ptrdiff_t>(rowIndex), Impl::Row{});
    // The order within the row needs no care, because RecalcLayout sorts the bars by their
    // offsets.
    area->rows[rowIndex].bars.push_back(bar);
    frame_->offsets[bar] = along;
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* bar, POINT point, DWORD) {
    if (!bar || bar->frame_ != this || bar == frame_->statusBar || !bar->impl() || !bar->impl()->widget)
        return;
    frame_->Remove(bar);
    bar->dockBarId_ = 0;
    QWidget* window = nullptr;
    // A bar that already floats keeps its window and is only moved. An entry whose window no
    // longer exists counts as none, and a new window is made.
    if (auto it = frame_->floating.find(bar); it != frame_->floating.end() && it->second) {
        window = it->second.data();
    } else {
        window = new QWidget(impl()->widget, Qt::Tool);
        frame_->floating[bar] = window;
        bar->impl()->widget->setParent(window);
    }
    window->setWindowTitle(ToQString(bar->GetWindowText()));
    // A floating bar takes its horizontal layout, whatever side it was docked at before.
    const SIZE s = bar->CalcFixedLayout(FALSE, TRUE);
    bar->impl()->widget->setGeometry(0, 0, s.cx, s.cy);
    bar->impl()->widget->show();
    window->resize(s.cx, s.cy);
    window->move(point.x, point.y);
    // While the frame itself is not visible, its floating window is not shown either.
    if (IsWindowVisible()) window->show();
    RecalcLayout();
}

// Hiding leaves the bar's row and offset as they are. RecalcLayout passes over hidden bars, so the
// others close the gap, and showing the bar again brings it back to its old place.
void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
    if (!bar || !bar->impl() || !bar->impl()->widget) return;
    if (auto it = frame_->floating.find(bar); it != frame_->floating.end()) {
        if (QWidget* window = it->second.data()) window->setVisible(show != FALSE);
    }
    bar->impl()->widget->setVisible(show != FALSE);
    RecalcLayout();
}

void CFrameWnd::GetDockAreaRect(UINT dockBarId, RECT* rect) const {
    *rect = RECT{};
    // For an unknown area or a frame without a window the result stays the empty rectangle set
    // above.
    Impl::Area* area = frame_->AreaOf(dockBarId);
    if (!area || !impl() || !impl()->widget) return;
    // Area rectangles are kept relative to the frame's widget, and callers get screen coordinates,
    // as DockControlBar expects for its own rectangle.
    const QPoint origin = impl()->widget->mapToGlobal(QPoint(0, 0));
    *rect = RECT{area->rect.left + origin.x(), area->rect.top + origin.y(), area->rect.right + origin.x(),
                 area->rect.bottom + origin.y()};
}

void CFrameWnd::GetViewRect(RECT* rect) const {
    *rect = frame_->viewRect;
}

// Cuts the window's rectangle down from the outside: menu bar, status bar, top and bottom areas
// over the full width, then left and right areas in the height that remains. What is left over is
// the view's. The order matters, since each step starts from the edges the earlier ones left.
void CFrameWnd::RecalcLayout(BOOL) {
    if (!impl() || !impl()->widget) return;
    QWidget* window = impl()->widget;
    const int width = window->width(), height = window->height();
    int top = 0, bottom = height, left = 0, right = width;
    if (frame_->menuBar && frame_->menu) {
        const int h = frame_->menuBar->sizeHint().height();
        frame_->menuBar->setGeometry(0, 0, width, h);
        top = h;
    }
    if (CStatusBar* status = frame_->statusBar;
        status && status->impl() && status->impl()->widget && !status->impl()->widget->isHidden()) {
        const int h = QFontMetrics(BarFont()).height() + 8;
        status->impl()->widget->setGeometry(0, height - h, width, h);
        bottom -= h;
    }
    // isHidden tells whether the bar itself is hidden. isVisible would also be false while the
    // frame is not yet shown, and the layout done before that would leave out every bar.
    auto isShown = [](CControlBar* b) {
        return b->impl() && b->impl()->widget && !b->impl()->widget->isHidden();
    };
    // Rows of one area: bars at their places along the row, pushed along when they would
    // overlap. A bar that would run past the area's length starts a further line of its row
    // (the bars after it follow one another there), so no bar ends up out of sight; the first
    // bar of a line moves back to fit instead. Each line is as thick as its thickest bar.
    struct Placed {
        CControlBar* bar;
        SIZE size;
        std::size_t line;
        int along;
    };
    // Lays out one area and returns the thickness it uses. `from` is the edge the rows start at
    // and `reverse` makes them grow back from it, for the bottom and right areas. `length` is the
    // room along a row. `extent` is where a vertical area begins and is not used for a horizontal
    // one.
    auto place = [&](Impl::Area& area, int from, int extent, int length, bool reverse) -> int {
        int used = 0;
        for (Impl::Row& row : area.rows) {
            std::vector<CControlBar*> bars;
            for (CControlBar* b : row.bars) {
                if (isShown(b)) bars.push_back(b);
            }
            // The sort is stable, so bars with equal offsets keep the order in which they joined
            // the row.
            std::stable_sort(bars.begin(), bars.end(), [&](CControlBar* a, CControlBar* b) {
                return frame_->offsets[a] < frame_->offsets[b];
            });
            std::vector<Placed> placed;
            std::vector<int> lines;  // thickness of each line
            int at = 0;
            bool packed = false;
            for (CControlBar* b : bars) {
                const SIZE s = b->CalcFixedLayout(FALSE, area.horizontal);
                const int size = area.horizontal ? s.cx : s.cy;
                // A bar gets its own offset unless the one before it reaches further. With a
                // length of 300, bars of 200 and 150 at offsets 0 and 50 want 0 and 200; the
                // second would end at 350, so it starts a new line at 0.
                int along = packed ? at : std::max(at, frame_->offsets[b]);
                if (along + size > length) {
                    // Every line holds a bar from the moment it starts.
                    if (!placed.empty()) {
                        lines.push_back(0);
                        // From here on the offsets are ignored for the rest of the row, as they
                        // belong to places on the first line.
                        packed = true;
                        along = 0;
                    } else {
                        // A first bar 100 wide at offset 250 in a length of 300 moves back to 200.
                        // One longer than the area starts at 0 and runs past the end.
                        along = std::max(0, std::min(along, length - size));
                    }
                }
                if (lines.empty()) lines.push_back(0);
                lines.back() = std::max(lines.back(), static_cast<int>(area.horizontal ? s.cy : s.cx));
                placed.push_back(Placed{b, s, lines.size() - 1, along});
                at = along + size;
            }
            // Widgets are placed only in a second pass, because a reversed row needs its full
            // thickness before its first line has a position.
            int thickness = 0;
            std::vector<int> lineStart;
            for (int line : lines) {
                lineStart.push_back(thickness);
                thickness += line;
            }
            for (const Placed& p : placed) {
                // In a reversed row the lines still run downwards or rightwards. From an edge at
                // 600, lines of 26 and 24 give a thickness of 50 and start at 550 and 576.
                const int across =
                    reverse ? from - used - thickness + lineStart[p.line] : from + used + lineStart[p.line];
                if (area.horizontal) {
                    p.bar->impl()->widget->setGeometry(p.along, across, p.size.cx, p.size.cy);
                } else {
                    p.bar->impl()->widget->setGeometry(across, extent + p.along, p.size.cx, p.size.cy);
                }
            }
            // DockControlBar reads this to tell which row a drop point hits. A row with only
            // hidden bars is 0 thick but keeps its bars.
            row.laidOut = thickness;
            used += thickness;
        }
        return used;
    };
    Impl::Area& topArea = *frame_->AreaOf(AFX_IDW_DOCKBAR_TOP);
    const int topUsed = place(topArea, top, 0, width, false);
    topArea.rect = RECT{0, top, width, top + topUsed};
    top += topUsed;
    Impl::Area& bottomArea = *frame_->AreaOf(AFX_IDW_DOCKBAR_BOTTOM);
    // Starts at the status bar's upper edge, or at the window's if none is shown, and stacks
    // upwards.
    const int bottomUsed = place(bottomArea, bottom, 0, width, true);
    bottomArea.rect = RECT{0, bottom - bottomUsed, width, bottom};
    bottom -= bottomUsed;
    Impl::Area& leftArea = *frame_->AreaOf(AFX_IDW_DOCKBAR_LEFT);
    // `top` and `bottom` already exclude the horizontal areas, so the side bars fit between them.
    const int leftUsed = place(leftArea, left, top, bottom - top, false);
    leftArea.rect = RECT{left, top, left + leftUsed, bottom};
    left += leftUsed;
    Impl::Area& rightArea = *frame_->AreaOf(AFX_IDW_DOCKBAR_RIGHT);
    const int rightUsed = place(rightArea, right, top, bottom - top, true);
    rightArea.rect = RECT{right - rightUsed, top, right, bottom};
    right -= rightUsed;
    // In a window too small for its bars the edges could cross, so the rectangle shrinks to empty
    // instead of turning inside out.
    frame_->viewRect = RECT{left, top, std::max(left, right), std::max(top, bottom)};
    auto* fimpl = static_cast<FrameWndImpl*>(impl());
    if (fimpl->client) {
        // The client widget takes the view's rectangle, so the view itself sits at 0, 0 inside it.
        fimpl->client->setGeometry(ToQRect(frame_->viewRect));
        if (activeView_ && activeView_->impl())
            activeView_->MoveWindow(0, 0, right - left, bottom - top, TRUE);
    }
}
