// Scroll bars, horizontal or vertical, with a page.
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/gui/controls.h"
#include "platform/qt/controls_impl.h"

namespace plat::gui_detail {

QWidget* MakeScrollBar(QWidget* parentWidget, DWORD style) {
    return new QScrollBar(style & SBS_VERT ? Qt::Vertical : Qt::Horizontal, parentWidget);
}

void ConnectScrollBar(QWidget* widget, HWND self) {
    auto* sb = qobject_cast<QScrollBar*>(widget);
    if (!sb) return;
    const bool vertical = sb->orientation() == Qt::Vertical;
    QObject::connect(sb, &QScrollBar::actionTriggered, [self, vertical, sb](int action) {
        const int code = ScrollCodeOfAction(action, false);
        if (code < 0) return;
        // Qt emits actionTriggered before value() changes, while sliderPosition() already holds
        // the new place, so that is what gets reported.
        NotifyScroll(self, vertical, static_cast<UINT>(code), sb->sliderPosition());
    });
}

}  // namespace plat::gui_detail

using namespace plat::gui_detail;

void CScrollBar::SetScrollRange(int minimum, int maximum, BOOL) {
    if (auto* s = As<QScrollBar>(this)) {
        // Signals are blocked so that a range set by the program is not announced to whatever
        // listens to the bar.
        const QSignalBlocker block(s);
        s->setRange(minimum, maximum);
    }
}

int CScrollBar::SetScrollPos(int pos, BOOL) {
    auto* s = As<QScrollBar>(this);
    if (!s) return 0;
    const QSignalBlocker block(s);
    // Read before setValue, since the caller gets the position from before the call; Qt then
    // bounds the new one to the range.
    const int previous = s->value();
    s->setValue(pos);
    return previous;
}

int CScrollBar::GetScrollPos() const {
    auto* s = As<QScrollBar>(this);
    return s ? s->value() : 0;
}

void CScrollBar::SetScrollInfo(const SCROLLINFO& info) {
    auto* s = As<QScrollBar>(this);
    if (!s) return;
    const QSignalBlocker block(s);
    // A page covers part of the range: the thumb's last position is max - page + 1.
    const int page = static_cast<int>(info.nPage);
    // With nMin 0, nMax 99 and nPage 10 the range becomes 0 to 90; with no page it stays 0 to 99.
    // A page larger than the range leaves just nMin. The range is set before the value because
    // setValue bounds to the range in force.
    s->setRange(info.nMin, std::max(info.nMin, info.nMax - std::max(0, page - 1)));
    s->setPageStep(std::max(1, page));
    s->setValue(info.nPos);
}
