// The status bar: the stretching message pane and the indicator panes with their updates.
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "platform/gui/frame_wnd.h"
#include "platform/gui/resources.h"
#include "platform/qt/frame_wnd_impl.h"

using namespace plat::gui_detail;

namespace {

// Draws the panes of a CStatusBar, which it asks for their count, styles and texts at each paint
// and of which it keeps no copy. It does not own the bar: Detach cuts the link, after which only
// the background is painted.
class StatusBarWidget : public BarWidget {
public:
    explicit StatusBarWidget(CStatusBar* bar) : bar_(bar) {}
    void Detach() override { bar_ = nullptr; }
    std::vector<QRect> PaneRects() const;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(240, 240, 240));
        if (!bar_) return;
        p.setFont(BarFont());
        const std::vector<QRect> rects = PaneRects();
        for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
            UINT id, style;
            int w;
            bar_->GetPaneInfo(i, id, style, w);
            if (!(style & SBPS_NOBORDERS)) {
                // Dark lines at the top and left with white ones at the bottom and right make the
                // pane look sunken.
                p.setPen(QColor(160, 160, 160));
                p.drawLine(rects[i].topLeft(), rects[i].topRight());
                p.drawLine(rects[i].topLeft(), rects[i].bottomLeft());
                p.setPen(Qt::white);
                p.drawLine(rects[i].bottomLeft(), rects[i].bottomRight());
                p.drawLine(rects[i].topRight(), rects[i].bottomRight());
            }
            // A disabled pane keeps its frame and its place; only its text is left out.
            if (style & SBPS_DISABLED) continue;
            p.setPen(Qt::black);
            p.drawText(rects[i].adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       ToQString(bar_->GetPaneText(i)));
        }
    }

private:
    CStatusBar* bar_;
};

std::vector<QRect> StatusBarWidget::PaneRects() const {
    std::vector<QRect> rects(static_cast<std::size_t>(bar_ ? bar_->GetCount() : 0));
    if (rects.empty()) return rects;
    // Fixed panes from the right; the stretching pane (pane 0 by default) takes what is left.
    int right = width() - 14;
    for (int i = static_cast<int>(rects.size()) - 1; i >= 1; --i) {
        UINT id, style;
        int w;
        bar_->GetPaneInfo(i, id, style, w);
        // In a bar 300 wide with fixed panes 1 and 2 of widths 40 and 30, right starts at 286.
        // Pane 2 takes x 250 with width 36, pane 1 takes x 202 with width 46, and right ends at
        // 200, which leaves pane 0 a width of 198.
        rects[static_cast<std::size_t>(i)] = QRect(right - w - 6, 3, w + 6, height() - 5);
        right -= w + 6 + 2;
    }
    rects[0] = QRect(2, 3, std::max(0, right - 2), height() - 5);
    return rects;
}

}  // namespace

BarWidget* plat::gui_detail::MakeStatusBarWidget(CStatusBar* bar) {
    return new StatusBarWidget(bar);
}

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
    return CreateBar(parent, style, id, true);
}

// The old panes are dropped first, so after FALSE the bar holds only the panes made before the id
// that has no string.
BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    panes_.clear();
    for (int i = 0; i < count; ++i) {
        Pane p;
        p.id = ids[i];
        if (p.id == ID_SEPARATOR) {
            p.style = SBPS_NOBORDERS | SBPS_STRETCH;
            p.text = plat::LoadString(kIdleMessage);
        } else {
            // An indicator without a string is not made.
            if (!plat::LoadString(p.id, &p.text)) return FALSE;
            // Measured in BarFont, the font paintEvent draws with. A text 40 wide gets a frame of
            // 46, and the 2 pixels taken off at each side still leave it 42.
            p.width = GetTextExtent(p.text).cx;
        }
        panes_.push_back(std::move(p));
    }
    Relayout();
    return TRUE;
}

// Gives the first pane with this id, or -1. Separators share one id, so only the first of them can
// be found this way.
int CStatusBar::CommandToIndex(UINT id) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (panes_[static_cast<std::size_t>(i)].id == id) return i;
    }
    return -1;
}

UINT CStatusBar::GetItemID(int index) const {
    return index >= 0 && index < GetCount() ? panes_[static_cast<std::size_t>(index)].id : 0;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
    if (index < 0 || index >= GetCount()) return;
    Pane& p = panes_[static_cast<std::size_t>(index)];
    p.id = id;
    p.style = style;
    p.width = std::max(0, width);
    Relayout();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
    // Zeroed before the index check, so a wrong index still gives defined values; the widget
    // passes in uninitialised variables.
    id = 0;
    style = 0;
    width = 0;
    if (index < 0 || index >= GetCount()) return;
    const Pane& p = panes_[static_cast<std::size_t>(index)];
    id = p.id;
    style = p.style;
    width = p.width;
}

UINT CStatusBar::GetPaneStyle(int index) const {
    return index >= 0 && index < GetCount() ? panes_[static_cast<std::size_t>(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style) {
    if (index < 0 || index >= GetCount()) return;
    panes_[static_cast<std::size_t>(index)].style = style;
    Relayout();
}

BOOL CStatusBar::SetPaneText(int index, std::string_view text, BOOL update) {
    if (index < 0 || index >= GetCount()) return FALSE;
    // The text is copied, so the view need not outlive the call. The pane's width stays as it was,
    // and without update the new text shows only at the next repaint.
    panes_[static_cast<std::size_t>(index)].text = std::string(text);
    if (update && impl() && impl()->widget) impl()->widget->update();
    return TRUE;
}

std::string CStatusBar::GetPaneText(int index) const {
    return index >= 0 && index < GetCount() ? panes_[static_cast<std::size_t>(index)].text : std::string();
}

SIZE CStatusBar::GetTextExtent(std::string_view text) const {
    const QFontMetrics metrics(BarFont());
    return SIZE{metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

namespace {
// Carries an update handler's answers over to one pane: Enable switches SBPS_DISABLED, which hides
// or shows the text, and SetText replaces it. Both bar and m_nIndex must be set before DoUpdate
// runs.
class CStatusCmdUI : public CCmdUI {
public:
    CStatusBar* bar = nullptr;
    void Enable(BOOL on) override {
        CCmdUI::Enable(on);
        const int i = static_cast<int>(m_nIndex);
        const UINT style = bar->GetPaneStyle(i);
        const UINT next = on ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED);
        // The style is written only when it changes, so repeated updates with the same answer
        // cause no repaint.
        if (next != style) bar->SetPaneStyle(i, next);
    }
    void SetText(std::string_view text) override {
        CCmdUI::SetText(text);
        bar->SetPaneText(static_cast<int>(m_nIndex), text);
    }
};
}  // namespace

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL) {
    for (int i = 0; i < GetCount(); ++i) {
        // Separator panes take no part in updates, so the message pane keeps its text.
        if (panes_[static_cast<std::size_t>(i)].id == ID_SEPARATOR) continue;
        // A fresh object for each pane keeps one handler's answer from reaching the next pane.
        // Panes are reached by index and the count is read again each round, so no reference is
        // held across a handler's call.
        CStatusCmdUI ui;
        ui.bar = this;
        ui.m_pOther = this;
        ui.m_nID = panes_[static_cast<std::size_t>(i)].id;
        ui.m_nIndex = static_cast<UINT>(i);
        // An indicator is not a command: without an update handler it keeps its text, enabled.
        ui.DoUpdate(target, FALSE);
    }
}

void CStatusBar::Relayout() {
    // A repaint is enough, because PaneRects works out the places anew at every paint. Qt merges
    // several update() calls into one paint, so changing many panes in a row stays cheap. Without
    // a widget nothing is painted, but the pane data is kept.
    if (impl() && impl()->widget) impl()->widget->update();
}
