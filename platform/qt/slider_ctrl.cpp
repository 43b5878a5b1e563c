// Sliders (track bars), horizontal or vertical.
#include <QSignalBlocker>
#include <QSlider>

#include "platform/gui/controls.h"
#include "platform/qt/controls_impl.h"

namespace plat::gui_detail {

QWidget* MakeSlider(QWidget* parentWidget, DWORD style) {
    return new QSlider(style & TBS_VERT ? Qt::Vertical : Qt::Horizontal, parentWidget);
}

void ConnectSlider(QWidget* widget, HWND self) {
    auto* s = qobject_cast<QSlider*>(widget);
    if (!s) return;
    // The orientation MakeSlider chose from the style is read back from the widget once, and each
    // notification carries it.
    const bool vertical = s->orientation() == Qt::Vertical;
    // As a track bar: keys and clicks beside the thumb give line and page steps, a dragged
    // thumb SB_THUMBTRACK while it moves and SB_THUMBPOSITION where it is let go.
    QObject::connect(s, &QAbstractSlider::actionTriggered, [self, vertical, s](int action) {
        const int code = ScrollCodeOfAction(action, true);
        // A negative code means that the action has no notification here.
        if (code < 0) return;
        NotifyScroll(self, vertical, static_cast<UINT>(code), s->sliderPosition());
    });
    QObject::connect(s, &QSlider::sliderReleased, [self, vertical, s] {
        // Letting the thumb go sends two notifications in this order: first the final position,
        // then the end of the scroll. Both carry the thumb's place.
        NotifyScroll(self, vertical, SB_THUMBPOSITION, s->sliderPosition());
        NotifyScroll(self, vertical, SB_ENDSCROLL, s->sliderPosition());
    });
}

}  // namespace plat::gui_detail

using namespace plat::gui_detail;

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL) {
    if (auto* s = As<QSlider>(this)) {
        const QSignalBlocker block(s);
        // Qt moves the value into the new range if it lies outside; the blocker keeps that silent
        // as well.
        s->setRange(minimum, maximum);
    }
}

int CSliderCtrl::GetRangeMin() const {
    auto* s = As<QSlider>(this);
    return s ? s->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const {
    auto* s = As<QSlider>(this);
    return s ? s->maximum() : 0;
}

void CSliderCtrl::SetPos(int pos) {
    if (auto* s = As<QSlider>(this)) {
        // Only the user's actions should notify the parent, so a position set by the program
        // raises no signal.
        const QSignalBlocker block(s);
        s->setValue(pos);
    }
}

int CSliderCtrl::GetPos() const {
    auto* s = As<QSlider>(this);
    return s ? s->value() : 0;
}

void CSliderCtrl::SetPageSize(int size) {
    // No blocker is needed here or in SetLineSize: changing a step size moves no thumb and emits
    // no signal.
    if (auto* s = As<QSlider>(this)) s->setPageStep(size);
}

void CSliderCtrl::SetLineSize(int size) {
    if (auto* s = As<QSlider>(this)) s->setSingleStep(size);
}
