// Private state of the frame window and its control bars, shared by the frame, its docking and
// layout, and the bars. Private to platform/qt. User-interface thread only.
#pragma once

#include <QFont>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/gui/frame_wnd.h"
#include "platform/qt/wnd_impl.h"

namespace plat::gui_detail {

// The string of the message pane while nothing else is shown.
constexpr UINT kIdleMessage = 57345;

// The font of the bars' texts.
QFont BarFont();

struct FrameWndImpl : WndImpl {
    using WndImpl::WndImpl;
    QPointer<QWidget> client;
    QWidget* ChildHost() const override { return client ? client.data() : widget.data(); }
};

// The widget of a control bar; the bar's backend lets go of it before the bar goes.
class BarWidget : public QWidget {
public:
    virtual void Detach() = 0;
};

BarWidget* MakeToolBarWidget(CToolBar* bar);
BarWidget* MakeStatusBarWidget(CStatusBar* bar);

}  // namespace plat::gui_detail

// ---- frame state

struct CFrameWnd::Impl {
    struct Row {
        std::vector<CControlBar*> bars;
        int laidOut = 0;  // thickness across all its lines in the last layout
    };
    struct Area {
        UINT id = 0;
        bool horizontal = true;
        std::vector<Row> rows;
        RECT rect{};  // frame client coordinates, from the last layout
    };
    QPointer<QMenuBar> menuBar;
    HMENU menu = nullptr;
    Area areas[4];  // top, bottom, left, right
    std::vector<CControlBar*> bars;
    std::map<CControlBar*, int> offsets;  // position along the row
    std::map<CControlBar*, QPointer<QWidget>> floating;
    CStatusBar* statusBar = nullptr;
    std::unique_ptr<QTimer> idle;
    bool menuQueued = false;
    RECT viewRect{};

    Impl() {
        const UINT ids[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                             AFX_IDW_DOCKBAR_RIGHT};
        for (int i = 0; i < 4; ++i) {
            areas[i].id = ids[i];
            areas[i].horizontal = i < 2;
        }
    }
    Area* AreaOf(UINT id) {
        for (Area& a : areas) {
            if (a.id == id) return &a;
        }
        return nullptr;
    }
    void Remove(CControlBar* bar) {
        for (Area& a : areas) {
            for (auto r = a.rows.begin(); r != a.rows.end(); ++r) {
                auto it = std::find(r->bars.begin(), r->bars.end(), bar);
                if (it == r->bars.end()) continue;
                r->bars.erase(it);
                if (r->bars.empty()) a.rows.erase(r);
                return;
            }
        }
    }
};

struct FrameAccess {
    static CFrameWnd::Impl* Of(CFrameWnd* f) { return f ? f->frameImpl() : nullptr; }
};
