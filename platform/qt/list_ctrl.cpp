/*
 * Backs CListCtrl with a Qt widget that stores columns, rows and selection state and paints them
 * itself in report form. The CListCtrl methods find the widget through ListOf, check their indices
 * and return a neutral value when there is no widget. Mouse, keyboard and programmed clicks meet
 * in Click, which changes rows through SetState, and the changes go out through Notify as list
 * view notifications. Changes to rows, columns or size must end in SyncScroll, which recomputes
 * both scroll bars and keeps top and left in range. ConnectListView has to set the handle before
 * the widget can find its owner, because painting and notifying both depend on it.
 */
#include "platform/gui/list_ctrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "platform/qt/controls_impl.h"
#include "platform/qt/font_map.h"
#include "platform/qt/raster_dc.h"
#include "platform/qt/wnd_impl.h"

using namespace plat::gui_detail;

namespace plat::gui_detail {
namespace {

QFont ListFont() {
    return MapFont("ＭＳ Ｐゴシック", 12);
}

// The widget holds the list's data, so that the object bound to it later sees them too.
class ListViewWidget : public QWidget {
public:
    // The defaults serve a column built without explicit values. InsertColumn also falls back to a
    // width of 60 when it gets a negative one.
    struct Column {
        std::string text;
        int format = LVCFMT_LEFT;
        int width = 60;
    };
    // Selection, focus, image and data live in the row itself, so they travel with it when
    // SortItems reorders the rows or InsertItem shifts them.
    struct Item {
        // May be shorter or longer than the column list. Readers treat a missing cell as empty,
        // and SetItemText grows the vector when needed.
        std::vector<std::string> texts;
        UINT state = 0;
        int image = -1;
        // An opaque value from the caller. It is handed back in state notifications, drawing
        // structures and the SortItems comparison, and deleting a row does nothing to whatever it
        // may refer to.
        DWORD_PTR data = 0;
    };

    ListViewWidget(QWidget* parent, DWORD style) : QWidget(parent), style(style) {
        setFocusPolicy(Qt::StrongFocus);
        // paintEvent covers the whole widget with an opaque image, so Qt need not clear the
        // background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        scroll = new QScrollBar(Qt::Vertical, this);
        // Scrolling by the user, the wheel or code reaches top through this signal. Code that
        // wants to scroll therefore sets the bar's value instead of writing top directly, which
        // would leave the bar behind.
        QObject::connect(scroll, &QScrollBar::valueChanged, this, [this](int v) {
            top = v;
            update();
        });
        hscroll = new QScrollBar(Qt::Horizontal, this);
        hscroll->setVisible(false);
        QObject::connect(hscroll, &QScrollBar::valueChanged, this, [this](int v) {
            left = v;
            update();
        });
        const QFontMetrics fm(ListFont());
        // The starting height is the font height plus a small margin. An owner-drawn list may
        // replace it later in RemeasureItems.
        rowHeight = fm.height() + 4;
        headerHeight = fm.height() + 6;
    }

    // The owner is looked up from the handle on each call rather than cached. The result is null
    // when the handle leads to no CListCtrl, so callers have to check it.
    CListCtrl* Owner() const { return dynamic_cast<CListCtrl*>(CWnd::FromHandle(self)); }
    int PerPage() const {
        // isVisibleTo reports whether the bar would show if the list did, so the count is already
        // right while the list itself is still hidden.
        const int rows = height() - headerHeight - (hscroll->isVisibleTo(this) ? kBarSize : 0);
        // Counts whole rows and gives at least 1. With 100 pixels and rows of 16 the result is 6,
        // and the partly visible seventh row is left to paintEvent.
        return std::max(1, rows / std::max(1, rowHeight));
    }
    int TotalWidth() const {
        int w = 0;
        for (const Column& c : columns) w += c.width;
        return w;
    }
    // Columns wider than the list scroll sideways, so that every column can be reached.
    void SyncScroll() {
        const int rows = static_cast<int>(items.size());
        const int body = std::max(0, height() - headerHeight);
        // Each bar takes room from the other's direction.
        bool vertical = rows * rowHeight > body;
        // A vertical bar narrows the room for columns. With a width of 200 and columns totalling
        // 190 nothing scrolls sideways, but once the vertical bar takes 16 only 184 remain and the
        // horizontal bar is needed.
        const bool horizontal = TotalWidth() > width() - (vertical ? kBarSize : 0);
        // The horizontal bar may in turn hide the last row. Ten rows of 16 fit a body of 160
        // exactly, but not the 144 left above the bar. One pass is enough, since the horizontal
        // bar is already on.
        if (horizontal && !vertical) vertical = rows * rowHeight > body - kBarSize;
        // Must come before PerPage is called below, because PerPage subtracts the height of this
        // bar when it is shown.
        hscroll->setVisible(horizontal);
        const int across = std::max(0, width() - (vertical ? kBarSize : 0));
        scroll->setGeometry(width() - kBarSize, headerHeight, kBarSize,
                            std::max(0, body - (horizontal ? kBarSize : 0)));
        hscroll->setGeometry(0, height() - kBarSize, across, kBarSize);
        const int max = std::max(0, rows - PerPage());
        {
            // setRange and setValue could emit valueChanged halfway through. The signals are
            // blocked because top is set here directly and a single update follows at the end.
            const QSignalBlocker block(scroll);
            scroll->setRange(0, max);
            scroll->setPageStep(PerPage());
            // After rows were deleted or the list grew taller, the old top may lie past the last
            // full page. With 20 rows and 8 per page the largest top is 12.
            top = std::clamp(top, 0, max);
            scroll->setValue(top);
            scroll->setVisible(max > 0);
        }
        // The distance by which the columns exceed the visible width. Columns of 300 in 184 pixels
        // give a range of 0 to 116.
        const int hmax = horizontal ? std::max(0, TotalWidth() - across) : 0;
        {
            const QSignalBlocker block(hscroll);
            hscroll->setRange(0, hmax);
            hscroll->setPageStep(std::max(1, across));
            hscroll->setSingleStep(20);
            left = std::clamp(left, 0, hmax);
            hscroll->setValue(left);
        }
        update();
    }
    // Gives client coordinates, also for rows that are scrolled out of sight. With a header of 20,
    // rows of 16 and top at 3, item 5 starts at 20 + 2 * 16 = 52. A row above top gets a position
    // that overlaps or precedes the header, so painting must clip.
    RECT RowRect(int item) const {
        const int y = headerHeight + (item - top) * rowHeight;
        return RECT{-left, y, std::max(TotalWidth(), 1) - left, y + rowHeight};
    }
    // The inverse of RowRect: with a header of 20, rows of 16 and top at 3, y from 52 to 67 gives
    // item 5. The header, the space below the last row and the space right of the last column give
    // -1.
    int ItemAt(QPoint p) const {
        if (p.y() < headerHeight) return -1;
        const int i = top + (p.y() - headerHeight) / std::max(1, rowHeight);
        return i >= 0 && i < static_cast<int>(items.size()) && p.x() + left < TotalWidth() ? i : -1;
    }

    // Asks the list first, then its parent; the answer of whoever handled it.
    LRESULT Notify(NMHDR* header) const {
        // The receiver gets a pointer to a structure on the caller's stack and may write answers
        // into it, as custom drawing does. That is why it is sent synchronously and must not be
        // kept after the call.
        CListCtrl* list = Owner();
        if (!list) return 0;
        header->hwndFrom = self;
        header->idFrom = static_cast<UINT_PTR>(list->GetDlgCtrlID());
        LRESULT result = 0;
        if (list->OnReflectedNotify(header, &result)) return result;
        CWnd* parent = list->GetParent();
        return parent ? parent->SendMessage(WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header)) : 0;
    }
    // Changes just the bits named in mask and reports the change. An index out of range is
    // ignored. The single-selection rule is not applied here; Click and SetItemState clear the
    // other rows before they select one.
    void SetState(int item, UINT state, UINT mask) {
        if (item < 0 || item >= static_cast<int>(items.size())) return;
        Item& it = items[static_cast<std::size_t>(item)];
        const UINT old = it.state;
        // One item holds the focus.
        if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) {
            // The nested call passes a state of 0, so it does not enter this branch again. The row
            // that loses the focus is reported before the row that gains it.
            for (int i = 0; i < static_cast<int>(items.size()); ++i) {
                if (i != item && (items[static_cast<std::size_t>(i)].state & LVIS_FOCUSED))
                    SetState(i, 0, LVIS_FOCUSED);
            }
        }
        // Bits outside mask survive. A focused row called with LVIS_SELECTED as both state and
        // mask ends up focused and selected.
        it.state = (old & ~mask) | (state & mask);
        // Setting a state that already holds causes neither a repaint nor a notification, so a
        // handler that repeats the same setting does not trigger itself again.
        if (it.state == old) return;
        NMLISTVIEW nm;
        nm.hdr.code = LVN_ITEMCHANGED;
        nm.iItem = item;
        nm.uNewState = it.state;
        nm.uOldState = old;
        nm.uChanged = LVIF_STATE;
        nm.lParam = static_cast<LPARAM>(it.data);
        update();
        // Comes last, after the new state is stored, so that a handler asking the list for this
        // row's state already sees the new value.
        Notify(&nm.hdr);
    }
    // `at`: where the mouse pressed, in client coordinates; (-1, -1) for a click by program.
    void Click(int item, UINT keys, bool notify, POINT at = POINT{-1, -1}) {
        const bool single = style & LVS_SINGLESEL;
        // Shift extends from the mark: with the mark at 2 and a click on 5, rows 2 to 5 become
        // selected and the rest are cleared. The mark stays, so a following Shift click on 1
        // selects 1 to 2.
        if (item >= 0 && !single && (keys & MK_SHIFT) && mark >= 0) {
            const int a = std::min(mark, item), b = std::max(mark, item);
            for (int i = 0; i < static_cast<int>(items.size()); ++i)
                SetState(i, (i >= a && i <= b) ? LVIS_SELECTED : 0, LVIS_SELECTED);
        } else if (item >= 0 && !single && (keys & MK_CONTROL)) {
            // The XOR flips the selection bit, and the mask keeps the other bits of the row as
            // they are. Other rows keep their selection.
            SetState(item, items[static_cast<std::size_t>(item)].state ^ LVIS_SELECTED, LVIS_SELECTED);
            mark = item;
        } else {
            // A plain click clears the other rows before selecting the new one, so handlers see
            // the deselections first. An item of -1, a click on empty space, clears the selection
            // and the mark but leaves the focus where it was.
            for (int i = 0; i < static_cast<int>(items.size()); ++i) {
                if (i != item) SetState(i, 0, LVIS_SELECTED);
            }
            if (item >= 0) SetState(item, LVIS_SELECTED, LVIS_SELECTED);
            mark = item;
        }
        if (item >= 0) SetState(item, LVIS_FOCUSED, LVIS_FOCUSED);
        // Sent after the selection and focus are settled, so a click handler can read the new
        // selection. Keyboard movement passes false and produces only the state notifications.
        if (notify) {
            NMITEMACTIVATE nm;
            nm.hdr.code = NM_CLICK;
            nm.iItem = item;
            nm.ptAction = at;
            Notify(&nm.hdr);
        }
    }

    // Set by ConnectListView. Owner, and with it Notify and paintEvent, work from this handle.
    HWND self = nullptr;
    DWORD style;
    DWORD exStyle = 0;
    std::vector<Column> columns;
    std::vector<Item> items;
    // The index of the first row shown. It follows the vertical bar's value, and SyncScroll limits
    // it to 0 up to the row count less one page.
    int top = 0;
    // The first pixel column shown, while the columns scroll sideways.
    int left = 0;
    // The row from which a Shift click extends, or -1 for none. InsertItem, DeleteItem and
    // SortItems adjust it so that it keeps naming the same row.
    int mark = -1;
    int rowHeight;
    int headerHeight;
    // The image lists are borrowed: the widget stores the pointers and does not delete them, so
    // they must outlive their use here.
    CImageList* smallImages = nullptr;
    CImageList* stateImages = nullptr;
    CImageList* normalImages = nullptr;
    QScrollBar* scroll;
    QScrollBar* hscroll;
    static constexpr int kBarSize = 16;

protected:
    void resizeEvent(QResizeEvent*) override { SyncScroll(); }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override {
        setFocus();
        const QPoint p = e->position().toPoint();
        if (p.y() < headerHeight) {
            // Column edges move with the sideways scroll. With left at 50 and widths of 100 and
            // 80, the first column covers x from -50 to 49 and the second from 50 to 129.
            int x = -left;
            for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
                if (p.x() >= x && p.x() < x + columns[static_cast<std::size_t>(c)].width) {
                    NMLISTVIEW nm;
                    nm.hdr.code = LVN_COLUMNCLICK;
                    nm.iSubItem = c;
                    Notify(&nm.hdr);
                    // A press on the header ends here, so it leaves the selection and focus of the
                    // rows untouched.
                    return;
                }
                x += columns[static_cast<std::size_t>(c)].width;
            }
            return;
        }
        UINT keys = 0;
        if (e->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
        if (e->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
        const int item = ItemAt(p);
        // A right press also selects the row, without NM_CLICK. A handler that opens a context
        // menu on NM_RCLICK below then finds the pressed row selected.
        Click(item, keys, e->button() == Qt::LeftButton, POINT{p.x(), p.y()});
        if (e->button() == Qt::RightButton) {
            NMITEMACTIVATE nm;
            nm.hdr.code = NM_RCLICK;
            nm.iItem = item;
            Notify(&nm.hdr);
        }
    }
    // Qt delivers the second press of a double click here instead of to mousePressEvent, and the
    // first press has already selected the row. So this sends only the notification, with an item
    // of -1 outside the rows.
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        NMITEMACTIVATE nm;
        nm.hdr.code = NM_DBLCLK;
        nm.iItem = ItemAt(e->position().toPoint());
        Notify(&nm.hdr);
    }
    void wheelEvent(QWheelEvent* e) override {
        // A usual wheel notch is 120 units, which gives 3 rows here and 30 pixels sideways below.
        // The bars limit the value to their range, and their signals update top and left.
        scroll->setValue(scroll->value() - e->angleDelta().y() / 40);
        hscroll->setValue(hscroll->value() - e->angleDelta().x() / 4);
    }
    void keyPressEvent(QKeyEvent* e) override {
        int focus = -1;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            if (items[static_cast<std::size_t>(i)].state & LVIS_FOCUSED) focus = i;
        }
        int next = focus;
        // Without a focused row, focus is -1 and Down leads to row 0. On the last row next equals
        // focus, so the key goes to the base class, which lets it travel on to the parent.
        if (e->key() == Qt::Key_Down) next = std::min(static_cast<int>(items.size()) - 1, focus + 1);
        if (e->key() == Qt::Key_Up) next = std::max(0, focus - 1);
        if (next == focus || next < 0) {
            QWidget::keyPressEvent(e);
            return;
        }
        Click(next, (e->modifiers() & Qt::ShiftModifier) ? MK_SHIFT : 0, false);
        // Brings the new row into view by the smallest move. With top at 0 and 10 rows per page,
        // moving to row 10 sets the bar to 1, which makes row 10 the last full row.
        if (next < top) scroll->setValue(next);
        if (next >= top + PerPage()) scroll->setValue(next - PerPage() + 1);
    }
};

// Draws header and rows into an image through the list's drawing context and copies the image to
// the widget at the end. Handlers and owner drawing thus work with a CDC rather than a QPainter.
// Without an owner the widget is plain white.
void ListViewWidget::paintEvent(QPaintEvent*) {
    // A widget may have no width or height, and an image of that size would be null, so at least
    // one pixel is kept.
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    CListCtrl* list = Owner();
    if (list) {
        CRasterDC dc(&image);
        CFont font;
        font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, VARIABLE_PITCH,
                        "ＭＳ Ｐゴシック");
        // The list's own font when it was given one.
        CFont* own = list->GetFont();
        // The fallback font is declared in this scope, so it stays alive for as long as the
        // context draws with it.
        dc.SelectObject(own && own->IsCreated() ? own : &font);
        // The header.
        int x = -left;
        for (const Column& c : columns) {
            RECT r{x, 0, x + c.width, headerHeight};
            dc.FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
            dc.DrawEdge(&r, EDGE_RAISED, BF_RECT);
            RECT t{r.left + 4, r.top, r.right - 4, r.bottom};
            dc.SetBkMode(TRANSPARENT);
            dc.DrawText(c.text, &t,
                        DT_SINGLELINE | DT_VCENTER |
                            (c.format == LVCFMT_RIGHT    ? DT_RIGHT
                             : c.format == LVCFMT_CENTER ? DT_CENTER
                                                         : DT_LEFT));
            x += c.width;
        }
        // Set after the header is drawn. From here on rows cannot paint over the header or the
        // strips taken by visible scroll bars.
        dc.IntersectClipRect(0, headerHeight, width() - (scroll->isVisible() ? kBarSize : 0),
                             height() - (hscroll->isVisible() ? kBarSize : 0));
        const bool ownerDraw = style & LVS_OWNERDRAWFIXED;
        NMLVCUSTOMDRAW cd;
        cd.nmcd.hdr.code = NM_CUSTOMDRAW;
        cd.nmcd.hdc = &dc;
        cd.nmcd.dwDrawStage = CDDS_PREPAINT;
        // Custom drawing is a dialogue in stages: the answer to this first one decides whether
        // rows are announced, and each row's answer decides whether its cells are. Owner-drawn
        // lists skip it, since DrawItem paints their rows.
        const LRESULT wants = ownerDraw ? 0 : Notify(&cd.nmcd.hdr);
        const bool focused = hasFocus();
        // Goes one row past the full page, so that a row cut off at the lower edge is painted as
        // well.
        for (int i = top; i < static_cast<int>(items.size()) && i < top + PerPage() + 1; ++i) {
            const Item& it = items[static_cast<std::size_t>(i)];
            const RECT row = RowRect(i);
            // Without the keyboard focus the selection is hidden, unless the style asks to keep it
            // visible. The stored state does not change, so the highlight returns with the focus.
            const bool selected = (it.state & LVIS_SELECTED) && (focused || (style & LVS_SHOWSELALWAYS));
            if (ownerDraw) {
                DRAWITEMSTRUCT draw;
                draw.CtlType = ODT_LISTVIEW;
                draw.CtlID = static_cast<UINT>(list->GetDlgCtrlID());
                draw.itemID = static_cast<UINT>(i);
                draw.itemState =
                    (selected ? ODS_SELECTED : 0) | ((it.state & LVIS_FOCUSED) && focused ? ODS_FOCUS : 0);
                draw.hwndItem = self;
                draw.hDC = &dc;
                draw.rcItem = row;
                draw.itemData = it.data;
                // Colours, fonts or clipping that DrawItem changes are undone by RestoreDC, so one
                // row cannot affect the next.
                const int saved = dc.SaveDC();
                list->DrawItem(&draw);
                dc.RestoreDC(saved);
                continue;
            }
            LRESULT itemWants = 0;
            if (wants & CDRF_NOTIFYITEMDRAW) {
                cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
                cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(i);
                cd.nmcd.rc = row;
                cd.nmcd.lItemlParam = static_cast<LPARAM>(it.data);
                itemWants = Notify(&cd.nmcd.hdr);
            }
            int cellLeft = row.left;
            for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
                const Column& col = columns[static_cast<std::size_t>(c)];
                RECT cell{cellLeft, row.top, cellLeft + col.width, row.bottom};
                // Advanced before the handler is asked, so that a cell skipped by the continue
                // below does not shift the cells to its right.
                cellLeft += col.width;
                // Without LVS_EX_FULLROWSELECT only the first column shows the selection.
                const bool highlight = selected && (c == 0 || (exStyle & LVS_EX_FULLROWSELECT));
                COLORREF bk = highlight ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW);
                COLORREF text = highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT);
                if (itemWants & CDRF_NOTIFYSUBITEMDRAW) {
                    cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
                    cd.nmcd.rc = cell;
                    cd.iSubItem = c;
                    // The colours are offered afresh for each cell, because the handler may
                    // overwrite them. What it leaves in clrText and clrTextBk is then used to
                    // paint this cell.
                    cd.clrText = text;
                    cd.clrTextBk = bk;
                    const LRESULT answer = Notify(&cd.nmcd.hdr);
                    if (answer & CDRF_SKIPDEFAULT) continue;
                    text = cd.clrText;
                    bk = cd.clrTextBk;
                }
                dc.FillSolidRect(cell, bk);
                int textLeft = cell.left + 3;
                if (c == 0 && smallImages && it.image >= 0) {
                    smallImages->Draw(&dc, it.image, POINT{cell.left + 1, cell.top + 1}, ILD_TRANSPARENT);
                    // Moves the text past the image. With an image 16 pixels wide the text starts
                    // 3 + 16 + 2 = 21 pixels from the left edge of the cell.
                    textLeft += smallImages->GetImageSize().cx + 2;
                }
                dc.SetTextColor(text);
                dc.SetBkMode(TRANSPARENT);
                RECT t{textLeft, cell.top, cell.right - 3, cell.bottom};
                // A row may hold fewer texts than there are columns. The reference keeps the
                // resulting temporary string alive until the cell is finished.
                const std::string& s = static_cast<std::size_t>(c) < it.texts.size()
                                           ? it.texts[static_cast<std::size_t>(c)]
                                           : std::string();
                // DT_NOPREFIX shows an ampersand in the data as it is instead of turning it into
                // an underline.
                dc.DrawText(s, &t,
                            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                                (col.format == LVCFMT_RIGHT    ? DT_RIGHT
                                 : col.format == LVCFMT_CENTER ? DT_CENTER
                                                               : DT_LEFT));
                if (exStyle & LVS_EX_GRIDLINES) {
                    CPen grid(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
                    CPen* old = dc.SelectObject(&grid);
                    dc.MoveTo(cell.left, cell.bottom - 1);
                    dc.LineTo(cell.right - 1, cell.bottom - 1);
                    dc.LineTo(cell.right - 1, cell.top - 1);
                    // The pen goes out of scope right after this, so the previous one has to be
                    // selected back first.
                    dc.SelectObject(old);
                }
            }
        }
    }
    QPainter p(this);
    p.drawImage(0, 0, image);
}

// Gives null when the window has no implementation, its widget is gone or the widget is of another
// kind. The CListCtrl methods rely on this check instead of testing these cases themselves.
ListViewWidget* ListOf(const CWnd* wnd) {
    return wnd->impl() ? dynamic_cast<ListViewWidget*>(wnd->impl()->widget.data()) : nullptr;
}

}  // namespace

QWidget* MakeListView(QWidget* parent, DWORD style) {
    return new ListViewWidget(parent, style);
}

// Ties the widget to the window handle through which Owner later finds the CListCtrl. Widgets of
// another type are ignored.
void ConnectListView(QWidget* widget, HWND self) {
    if (auto* list = dynamic_cast<ListViewWidget*>(widget)) list->self = self;
}

}  // namespace plat::gui_detail

// Bits in both remove and add end up set, because add is applied last. The result is copied to
// style_ so that the control and the widget agree, and turning on owner drawing asks for the row
// height at once.
void CListCtrl::ModifyStyle(DWORD remove, DWORD add) {
    if (ListViewWidget* w = ListOf(this)) {
        w->style = (w->style & ~remove) | add;
        style_ = w->style;
        if (add & LVS_OWNERDRAWFIXED) RemeasureItems();
        w->update();
    }
}

DWORD CListCtrl::GetListStyle() const {
    return ListOf(this) ? ListOf(this)->style : 0;
}

// Replaces the whole extended style and returns the old one. To add a single flag, combine it with
// GetExtendedStyle first.
DWORD CListCtrl::SetExtendedStyle(DWORD style) {
    ListViewWidget* w = ListOf(this);
    if (!w) return 0;
    const DWORD old = w->exStyle;
    w->exStyle = style;
    w->update();
    return old;
}

DWORD CListCtrl::GetExtendedStyle() const {
    return ListOf(this) ? ListOf(this)->exStyle : 0;
}

// A position past the end appends: with 2 columns, position 9 inserts at 2, and the return value
// tells the index really used.
int CListCtrl::InsertColumn(int column, std::string_view heading, int format, int width, int) {
    ListViewWidget* w = ListOf(this);
    if (!w || column < 0) return -1;
    column = std::min(column, static_cast<int>(w->columns.size()));
    ListViewWidget::Column c;
    c.text = std::string(heading);
    // Keeps the alignment bits only. Painting compares the format for equality with right and
    // center, so other flags left in would make the column fall back to left alignment.
    c.format = format & 3;
    c.width = width >= 0 ? width : 60;
    w->columns.insert(w->columns.begin() + column, c);
    for (auto& item : w->items) {
        // Moves the cell texts along with their columns. A row with fewer texts than this position
        // needs no change, since its missing cells already read as empty.
        if (static_cast<std::size_t>(column) <= item.texts.size())
            item.texts.insert(item.texts.begin() + column, std::string());
    }
    w->SyncScroll();
    return column;
}

BOOL CListCtrl::DeleteColumn(int column) {
    ListViewWidget* w = ListOf(this);
    if (!w || column < 0 || column >= static_cast<int>(w->columns.size())) return FALSE;
    w->columns.erase(w->columns.begin() + column);
    for (auto& item : w->items) {
        // Removes the column's text from each row that has one, so that the later texts stay under
        // their own headings.
        if (static_cast<std::size_t>(column) < item.texts.size())
            item.texts.erase(item.texts.begin() + column);
    }
    w->SyncScroll();
    return TRUE;
}

int CListCtrl::GetColumnCount() const {
    return ListOf(this) ? static_cast<int>(ListOf(this)->columns.size()) : 0;
}

int CListCtrl::GetColumnWidth(int column) const {
    const ListViewWidget* w = ListOf(this);
    return w && column >= 0 && column < static_cast<int>(w->columns.size())
               ? w->columns[static_cast<std::size_t>(column)].width
               : 0;
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
    ListViewWidget* w = ListOf(this);
    if (!w || column < 0 || column >= static_cast<int>(w->columns.size())) return FALSE;
    // A width of 0 hides the column: the header hit test cannot match it, while its index and
    // texts remain.
    w->columns[static_cast<std::size_t>(column)].width = std::max(0, width);
    w->SyncScroll();
    return TRUE;
}

int CListCtrl::GetColumnFormat(int column) const {
    const ListViewWidget* w = ListOf(this);
    return w && column >= 0 && column < static_cast<int>(w->columns.size())
               ? w->columns[static_cast<std::size_t>(column)].format
               : 0;
}

std::string CListCtrl::GetColumnText(int column) const {
    const ListViewWidget* w = ListOf(this);
    return w && column >= 0 && column < static_cast<int>(w->columns.size())
               ? w->columns[static_cast<std::size_t>(column)].text
               : std::string();
}

BOOL CListCtrl::SetColumnText(int column, std::string_view heading) {
    ListViewWidget* w = ListOf(this);
    if (!w || column < 0 || column >= static_cast<int>(w->columns.size())) return FALSE;
    w->columns[static_cast<std::size_t>(column)].text = std::string(heading);
    w->update();
    return TRUE;
}

int CListCtrl::InsertItem(int item, std::string_view text, int image) {
    ListViewWidget* w = ListOf(this);
    if (!w || item < 0) return -1;
    item = std::min(item, static_cast<int>(w->items.size()));
    ListViewWidget::Item it;
    // Each row gets at least one text even before there are columns, because the line below writes
    // to the first one.
    it.texts.assign(std::max<std::size_t>(1, w->columns.size()), std::string());
    it.texts[0] = std::string(text);
    it.image = image;
    w->items.insert(w->items.begin() + item, std::move(it));
    // The mark keeps naming the same row: with the mark at 3, inserting at 1 moves it to 4. An
    // empty mark of -1 is below any valid position and stays.
    if (w->mark >= item) ++w->mark;
    w->SyncScroll();
    return item;
}

BOOL CListCtrl::DeleteItem(int item) {
    ListViewWidget* w = ListOf(this);
    if (!w || item < 0 || item >= static_cast<int>(w->items.size())) return FALSE;
    w->items.erase(w->items.begin() + item);
    // Deleting the marked row drops the mark; deleting a row above it moves the mark up. With the
    // mark at 5, deleting row 2 leaves it at 4. No notification is sent for the deletion.
    if (w->mark == item) w->mark = -1;
    if (w->mark > item) --w->mark;
    w->SyncScroll();
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
    ListViewWidget* w = ListOf(this);
    if (!w) return FALSE;
    w->items.clear();
    w->mark = -1;
    w->top = 0;
    w->SyncScroll();
    return TRUE;
}

int CListCtrl::GetItemCount() const {
    return ListOf(this) ? static_cast<int>(ListOf(this)->items.size()) : 0;
}

// A cell can be set before its column exists. The row's texts grow up to subItem, with empty
// strings in the gap, and the text shows once there is such a column.
BOOL CListCtrl::SetItemText(int item, int subItem, std::string_view text) {
    ListViewWidget* w = ListOf(this);
    if (!w || item < 0 || item >= static_cast<int>(w->items.size()) || subItem < 0) return FALSE;
    auto& texts = w->items[static_cast<std::size_t>(item)].texts;
    if (static_cast<std::size_t>(subItem) >= texts.size())
        texts.resize(static_cast<std::size_t>(subItem) + 1);
    texts[static_cast<std::size_t>(subItem)] = std::string(text);
    w->update();
    return TRUE;
}

std::string CListCtrl::GetItemText(int item, int subItem) const {
    const ListViewWidget* w = ListOf(this);
    if (!w || item < 0 || item >= static_cast<int>(w->items.size()) || subItem < 0) return {};
    const auto& texts = w->items[static_cast<std::size_t>(item)].texts;
    return static_cast<std::size_t>(subItem) < texts.size() ? texts[static_cast<std::size_t>(subItem)]
                                                            : std::string();
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
    ListViewWidget* w = ListOf(this);
    if (!w || item < 0 || item >= static_cast<int>(w->items.size())) return FALSE;
    w->items[static_cast<std::size_t>(item)].data = data;
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
    const ListViewWidget* w = ListOf(this);
    return w && item >= 0 && item < static_cast<int>(w->items.size())
               ? w->items[static_cast<std::size_t>(item)].data
               : 0;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const {
    const ListViewWidget* w = ListOf(this);
    return w && item >= 0 && item < static_cast<int>(w->items.size())
               ? w->items[static_cast<std::size_t>(item)].state & mask
               : 0;
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
    ListViewWidget* w = ListOf(this);
    if (!w) return FALSE;
    // Item -1 means every item.
    if (item == -1) {
        for (int i = 0; i < static_cast<int>(w->items.size()); ++i) w->SetState(i, state, mask);
        return TRUE;
    }
    if (item < 0 || item >= static_cast<int>(w->items.size())) return FALSE;
    // SetState does not enforce single selection, so the other rows are cleared here before the
    // new one is selected.
    if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && (w->style & LVS_SINGLESEL)) {
        for (int i = 0; i < static_cast<int>(w->items.size()); ++i) {
            if (i != item) w->SetState(i, 0, LVIS_SELECTED);
        }
    }
    w->SetState(item, state, mask);
    return TRUE;
}

int CListCtrl::GetItemImage(int item) const {
    const ListViewWidget* w = ListOf(this);
    return w && item >= 0 && item < static_cast<int>(w->items.size())
               ? w->items[static_cast<std::size_t>(item)].image
               : -1;
}

BOOL CListCtrl::SetItemImage(int item, int image) {
    ListViewWidget* w = ListOf(this);
    if (!w || item < 0 || item >= static_cast<int>(w->items.size())) return FALSE;
    w->items[static_cast<std::size_t>(item)].image = image;
    w->update();
    return TRUE;
}

int CListCtrl::GetNextItem(int start, UINT flags) const {
    const ListViewWidget* w = ListOf(this);
    if (!w) return -1;
    // The search starts after start, so -1 begins at row 0 and passing the previous result walks
    // through the matches. Both flags together require a row that is selected and focused; without
    // either, the next row is returned.
    for (int i = std::max(0, start + 1); i < static_cast<int>(w->items.size()); ++i) {
        const UINT state = w->items[static_cast<std::size_t>(i)].state;
        if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED)) continue;
        if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED)) continue;
        return i;
    }
    return -1;
}

UINT CListCtrl::GetSelectedCount() const {
    const ListViewWidget* w = ListOf(this);
    if (!w) return 0;
    return static_cast<UINT>(std::count_if(w->items.begin(), w->items.end(),
                                           [](const auto& it) { return (it.state & LVIS_SELECTED) != 0; }));
}

int CListCtrl::GetSelectionMark() const {
    return ListOf(this) ? ListOf(this)->mark : -1;
}

int CListCtrl::SetSelectionMark(int item) {
    ListViewWidget* w = ListOf(this);
    if (!w) return -1;
    const int old = w->mark;
    w->mark = item;
    return old;
}

BOOL CListCtrl::EnsureVisible(int item, BOOL) {
    ListViewWidget* w = ListOf(this);
    if (!w || item < 0 || item >= static_cast<int>(w->items.size())) return FALSE;
    // The bar's signal updates top at once, so the check below already works with the new value
    // and does not scroll back. With 10 rows per page and top at 0, item 12 sets the bar to 3.
    if (item < w->top) w->scroll->setValue(item);
    if (item >= w->top + w->PerPage()) w->scroll->setValue(item - w->PerPage() + 1);
    return TRUE;
}

BOOL CListCtrl::Scroll(SIZE size) {
    ListViewWidget* w = ListOf(this);
    if (!w) return FALSE;
    w->hscroll->setValue(w->hscroll->value() + size.cx);
    // The vertical distance comes in pixels while the bar counts rows. With rows of 16, 40 pixels
    // move 2 rows and anything under 16 moves none.
    w->scroll->setValue(w->scroll->value() + size.cy / std::max(1, w->rowHeight));
    return TRUE;
}

int CListCtrl::GetTopIndex() const {
    return ListOf(this) ? ListOf(this)->top : 0;
}
int CListCtrl::GetCountPerPage() const {
    return ListOf(this) ? ListOf(this)->PerPage() : 0;
}

// The rectangle is in client coordinates and may lie outside the visible area when the row is
// scrolled away. The rect pointer must be valid whenever the item exists.
BOOL CListCtrl::GetItemRect(int item, RECT* rect, UINT part) const {
    const ListViewWidget* w = ListOf(this);
    if (!w || item < 0 || item >= static_cast<int>(w->items.size())) return FALSE;
    RECT row = w->RowRect(item);
    const int icon = w->smallImages ? w->smallImages->GetImageSize().cx : 0;
    // The label ends with the first column, while the default case covers the full width of the
    // columns.
    const int first = w->columns.empty() ? 0 : w->columns[0].width;
    switch (part) {
        case LVIR_ICON:
            *rect = RECT{row.left, row.top, row.left + icon, row.bottom};
            break;
        case LVIR_LABEL:
            *rect = RECT{row.left + icon, row.top, row.left + first, row.bottom};
            break;
        default:
            *rect = row;
            break;
    }
    return TRUE;
}

int CListCtrl::HitTest(POINT point) const {
    const ListViewWidget* w = ListOf(this);
    return w ? w->ItemAt(QPoint(point.x, point.y)) : -1;
}

// Returns the list previously held in that slot and does not delete it. A kind other than small or
// state uses the normal slot.
CImageList* CListCtrl::SetImageList(CImageList* images, int kind) {
    ListViewWidget* w = ListOf(this);
    if (!w) return nullptr;
    CImageList** slot = kind == LVSIL_SMALL   ? &w->smallImages
                        : kind == LVSIL_STATE ? &w->stateImages
                                              : &w->normalImages;
    CImageList* old = *slot;
    *slot = images;
    w->update();
    return old;
}

CImageList* CListCtrl::GetImageList(int kind) const {
    const ListViewWidget* w = ListOf(this);
    if (!w) return nullptr;
    return kind == LVSIL_SMALL ? w->smallImages : kind == LVSIL_STATE ? w->stateImages : w->normalImages;
}

void CListCtrl::RedrawItems(int, int) {
    if (ListViewWidget* w = ListOf(this)) w->update();
}

// Sorts by the comparison function, which sees the data values of two rows and not their indices
// or texts. It must give a consistent order and leave the list alone while sorting runs.
BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
    ListViewWidget* w = ListOf(this);
    if (!w || !compare) return FALSE;
    std::vector<std::size_t> order(w->items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices rather than rows, so the old position of each row is still known when the mark
    // is moved. Rows that compare equal keep their order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return compare(static_cast<LPARAM>(w->items[a].data), static_cast<LPARAM>(w->items[b].data),
                       static_cast<LPARAM>(data)) < 0;
    });
    std::vector<ListViewWidget::Item> sorted;
    sorted.reserve(order.size());
    int mark = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Finds the new place of the marked row. If order is 2, 0, 1 and the mark was 0, the new
        // mark is 1; a mark of -1 matches nothing and stays -1.
        if (static_cast<int>(order[i]) == w->mark) mark = static_cast<int>(i);
        sorted.push_back(std::move(w->items[order[i]]));
    }
    w->items = std::move(sorted);
    w->mark = mark;
    w->update();
    return TRUE;
}

// Takes the same path as a left press, including NM_CLICK, but reports (-1, -1) as the position.
void CListCtrl::ClickItem(int item, UINT keys) {
    if (ListViewWidget* w = ListOf(this)) w->Click(item, keys, true);
}

void CListCtrl::DoubleClickItem(int item) {
    ListViewWidget* w = ListOf(this);
    if (!w) return;
    // A real double click has a first press that selects the row, so the click comes before
    // NM_DBLCLK here too.
    w->Click(item, 0, true);
    NMITEMACTIVATE nm;
    nm.hdr.code = NM_DBLCLK;
    nm.iItem = item;
    w->Notify(&nm.hdr);
}

// paintEvent comes here for each visible row of an owner-drawn list. The structure lives on the
// stack of the paint call, so the parent must finish drawing inside WM_DRAWITEM.
void CListCtrl::DrawItem(DRAWITEMSTRUCT* item) {
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_DRAWITEM, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(item));
}

LRESULT CListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The base class goes first, so that the new size or font is in place when the row height is
    // measured again.
    const LRESULT result = CControl::WindowProc(message, wParam, lParam);
    if ((message == WM_WINDOWPOSCHANGED || message == WM_SETFONT) && (GetListStyle() & LVS_OWNERDRAWFIXED))
        RemeasureItems();
    return result;
}

void CListCtrl::RemeasureItems() {
    ListViewWidget* w = ListOf(this);
    if (!w) return;
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_LISTVIEW;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID());
    // Filled in with the current height, so a MeasureItem that leaves the field alone changes
    // nothing. A height of 0 is refused below.
    measure.itemHeight = static_cast<UINT>(w->rowHeight);
    MeasureItem(&measure);
    if (measure.itemHeight > 0) w->rowHeight = static_cast<int>(measure.itemHeight);
    w->SyncScroll();
}
