// Spin buttons: up and down arrows over a range, with a buddy that may show the position.
#include "platform/gui/controls.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/controls_impl.h"

namespace plat::gui_detail {

QWidget* MakeSpin(QWidget* parentWidget, DWORD style) {
    auto* box = new QWidget(parentWidget);
    const bool horizontal = style & UDS_HORZ;
    QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(box);
    auto* down = new QToolButton(box);
    up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    if (horizontal) {
        layout->addWidget(down);
        layout->addWidget(up);
    } else {
        layout->addWidget(up);
        layout->addWidget(down);
    }
    for (QToolButton* b : {up, down}) b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    up->setObjectName("up");
    down->setObjectName("down");
    return box;
}

void ConnectSpin(QWidget* widget, HWND self) {
    for (const char* name : {"up", "down"}) {
        const int delta = name[0] == 'u' ? 1 : -1;
        QObject::connect(widget->findChild<QToolButton*>(name), &QToolButton::clicked, [self, delta] {
            if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(CWnd::FromHandle(self))) spin->Step(delta);
        });
    }
}

}  // namespace plat::gui_detail

using namespace plat::gui_detail;

void CSpinButtonCtrl::SetRange(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
    pos_ = std::clamp(pos_, std::min(lower, upper), std::max(lower, upper));
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
    lower = lower_;
    upper = upper_;
}

int CSpinButtonCtrl::SetPos(int pos) {
    const int previous = pos_;
    pos_ = std::clamp(pos, std::min(lower_, upper_), std::max(lower_, upper_));
    if ((style_ & UDS_SETBUDDYINT) && buddy_) {
        if (CWnd* buddy = CWnd::FromHandle(buddy_)) buddy->SetWindowText(std::to_string(pos_));
    }
    return previous;
}

int CSpinButtonCtrl::GetPos() const { return pos_; }

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
    CWnd* previous = CWnd::FromHandle(buddy_);
    buddy_ = buddy ? buddy->m_hWnd : nullptr;
    return previous;
}

void CSpinButtonCtrl::Step(int delta) {
    // With an inverted range the up arrow still moves towards `upper`.
    const int signedDelta = upper_ >= lower_ ? delta : -delta;
    NMUPDOWN change;
    change.iPos = pos_;
    change.iDelta = signedDelta;
    const HWND self = m_hWnd;
    if (NotifyParent(self, UDN_DELTAPOS, &change.hdr) != 0) return;
    if (!CWnd::FromHandle(self)) return;  // the parent's handler removed the control
    SetPos(pos_ + change.iDelta);
    NotifyScroll(self, !(style_ & UDS_HORZ), SB_THUMBPOSITION, pos_);
}
