// Spin buttons: up and down arrows over a range, with a buddy that may show the position.
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/gui/controls.h"
#include "platform/qt/controls_impl.h"

namespace plat::gui_detail {
namespace {

// A spin's range, position and buddy live in its window, so that the object DDX_Control binds to
// a template's spin goes on with what was set before.
struct SpinState {
    int lower = 0, upper = 100, pos = 0;
    HWND buddy = nullptr;
};

class SpinWidget : public QWidget {
public:
    using QWidget::QWidget;
    SpinState state;
};

}  // namespace

QWidget* MakeSpin(QWidget* parentWidget, DWORD style) {
    auto* box = new SpinWidget(parentWidget);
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

namespace {
// Null for a spin without a window: it keeps nothing and answers as a new spin does.
SpinState* StateOf(const CSpinButtonCtrl* spin) {
    auto* widget = spin->impl() ? dynamic_cast<SpinWidget*>(spin->impl()->widget.data()) : nullptr;
    return widget ? &widget->state : nullptr;
}
}  // namespace

void CSpinButtonCtrl::SetRange(int lower, int upper) {
    SpinState* s = StateOf(this);
    if (!s) return;
    s->lower = lower;
    s->upper = upper;
    s->pos = std::clamp(s->pos, std::min(lower, upper), std::max(lower, upper));
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
    const SpinState* s = StateOf(this);
    const SpinState state = s ? *s : SpinState{};
    lower = state.lower;
    upper = state.upper;
}

int CSpinButtonCtrl::SetPos(int pos) {
    SpinState* s = StateOf(this);
    if (!s) return 0;
    const int previous = s->pos;
    s->pos = std::clamp(pos, std::min(s->lower, s->upper), std::max(s->lower, s->upper));
    if ((style_ & UDS_SETBUDDYINT) && s->buddy) {
        if (CWnd* buddy = CWnd::FromHandle(s->buddy)) buddy->SetWindowText(std::to_string(s->pos));
    }
    return previous;
}

int CSpinButtonCtrl::GetPos() const {
    const SpinState* s = StateOf(this);
    return s ? s->pos : 0;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
    SpinState* s = StateOf(this);
    if (!s) return nullptr;
    CWnd* previous = CWnd::FromHandle(s->buddy);
    s->buddy = buddy ? buddy->m_hWnd : nullptr;
    return previous;
}

void CSpinButtonCtrl::Step(int delta) {
    const SpinState* s = StateOf(this);
    if (!s) return;
    // With an inverted range the up arrow still moves towards `upper`.
    const int signedDelta = s->upper >= s->lower ? delta : -delta;
    NMUPDOWN change;
    change.iPos = s->pos;
    change.iDelta = signedDelta;
    const HWND self = m_hWnd;
    if (NotifyParent(self, UDN_DELTAPOS, &change.hdr) != 0) return;
    if (!CWnd::FromHandle(self)) return;  // the parent's handler removed the control
    SetPos(GetPos() + change.iDelta);
    NotifyScroll(self, !(style_ & UDS_HORZ), SB_THUMBPOSITION, GetPos());
}
