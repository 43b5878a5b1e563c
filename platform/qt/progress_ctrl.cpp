// Progress bars.
#include <QProgressBar>
#include <algorithm>

#include "platform/gui/controls.h"
#include "platform/qt/controls_impl.h"

namespace plat::gui_detail {

QWidget* MakeProgress(QWidget* parentWidget) {
    auto* p = new QProgressBar(parentWidget);
    p->setTextVisible(false);
    p->setRange(0, 100);
    // A new QProgressBar holds -1, so this makes the first position read 0.
    p->setValue(0);
    return p;
}

}  // namespace plat::gui_detail

using namespace plat::gui_detail;

void CProgressCtrl::SetRange32(int lower, int upper) {
    // An upper bound below the lower is raised to it.
    if (auto* p = As<QProgressBar>(this)) p->setRange(lower, std::max(lower, upper));
}

int CProgressCtrl::SetPos(int pos) {
    auto* p = As<QProgressBar>(this);
    if (!p) return 0;
    const int previous = p->value();
    // QProgressBar ignores a value outside its range, hence the clamp.
    p->setValue(std::clamp(pos, p->minimum(), p->maximum()));
    return previous;
}

int CProgressCtrl::GetPos() const {
    auto* p = As<QProgressBar>(this);
    return p ? p->value() : 0;
}

int CProgressCtrl::StepIt() {
    auto* p = As<QProgressBar>(this);
    if (!p) return 0;
    const int previous = p->value();
    int next = previous + step_;
    // Past the end the bar starts again, as the common control does.
    if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
    // With range 0 to 100, position 95 and step 10, next is 105, then 5. The clamp catches a step
    // longer than the range or a negative one that passes the minimum.
    p->setValue(std::clamp(next, p->minimum(), p->maximum()));
    return previous;
}

int CProgressCtrl::SetStep(int step) {
    const int previous = step_;
    step_ = step;
    return previous;
}
