/*
 * Draws cursor templates made of text rows as Qt cursors and sets them on widgets. RefreshCursor
 * notes a window's widget as the asking one and sends it WM_SETCURSOR; a SetCursor call made
 * meanwhile turns that widget into the target. Later calls outside the message act on the same
 * target.
 */
#include "platform/gui/cursor.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <map>

#include "platform/qt/wnd_impl.h"

namespace {

HCURSOR g_current = nullptr;
// The window the cursor was last chosen for, and the one whose WM_SETCURSOR runs now.
QPointer<QWidget> g_target;
QWidget* g_asking = nullptr;

// Caches by the template's address, so a template must stay in place and unchanged. Map nodes do
// not move, which keeps the returned reference valid.
const QCursor& ToQCursor(const CursorTemplate& cursor) {
    static std::map<const CursorTemplate*, QCursor> made;
    auto it = made.find(&cursor);
    if (it != made.end()) return it->second;
    int width = 1;
    // Rows of 3 and 5 characters give a width of 5; the short row's rest stays transparent.
    for (const std::string& row : cursor.rows) width = std::max(width, static_cast<int>(row.size()));
    const int height = std::max(1, static_cast<int>(cursor.rows.size()));
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < static_cast<int>(cursor.rows.size()); ++y) {
        const std::string& row = cursor.rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            if (row[static_cast<std::size_t>(x)] == 'X') image.setPixelColor(x, y, Qt::black);
            if (row[static_cast<std::size_t>(x)] == '.') image.setPixelColor(x, y, Qt::white);
        }
    }
    return made.emplace(&cursor, QCursor(QPixmap::fromImage(image), cursor.hotX, cursor.hotY)).first->second;
}

}  // namespace

HCURSOR LoadCursor(UINT id) {
    return plat::FindCursorTemplate(id);
}

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR previous = g_current;
    g_current = cursor;
    if (g_asking != nullptr) g_target = g_asking;
    if (QWidget* widget = g_target.data()) {
        if (cursor != nullptr)
            widget->setCursor(ToQCursor(*cursor));
        else
            widget->unsetCursor();
    }
    return previous;
}

HCURSOR GetCursor() {
    return g_current;
}

void RestoreWaitCursor() {
    SetCursor(nullptr);
    // Replaces the top override cursor instead of stacking another, so the restore calls owed stay
    // the same.
    if (QApplication::overrideCursor() != nullptr)
        QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}

namespace plat {

void RefreshCursor(CWnd& wnd) {
    QWidget* widget = wnd.impl() != nullptr ? wnd.impl()->widget.data() : nullptr;
    if (widget == nullptr) return;
    QWidget* const outer = g_asking;
    g_asking = widget;
    const LRESULT kept = wnd.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd.m_hWnd),
                                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // Must run before g_asking is put back, so that the reset reaches this widget.
    if (kept == 0) SetCursor(nullptr);
    g_asking = outer;
}

}  // namespace plat
