/*
 * Holds several graph panes in one view and passes drawing, data events, settings and mouse
 * notices on to them. The panes are owned in index order, and that index ties together the
 * selection, the drag record, the type slots of the view record and the order of the panes in a
 * settings file. Mouse and side-panel notices move the selection before the panes see them, and
 * the host window hears of selections, drops and ended drags by messages. When a pane is replaced
 * or copied, its settings go over by the carry rule of its graph family, or by the registry entry
 * for kinds outside the families.
 */
#include "graph/core/multi_view.h"

#include <algorithm>

#include "graph/core/graph_factory.h"
#include "graph/core/graph_family.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/notice_codes.h"
#include "manager/view_types.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace {

// Side-panel controls of a pane; the pane's index is in the high word of wParam.
bool IsPanelCode(UINT code) {
    // Compares against the notice code that SideControlCode makes of each control id, not against
    // the ids themselves.
    return std::any_of(std::begin(kPaneSideControlIds), std::end(kPaneSideControlIds),
                       [code](UINT id) { return SideControlCode(id) == code; });
}

CGraphSettingsBlocks* BlocksOf(CGraph2D* pane) {
    return dynamic_cast<CGraphSettingsBlocks*>(pane);
}

// Copies the settings record, and the options block when asked, between two panes that both have them.
void CopyRecords(CGraph2D* to, CGraph2D* from, std::size_t settingsSize, std::size_t optionsSize) {
    CGraphSettingsBlocks* dst = BlocksOf(to);
    CGraphSettingsBlocks* src = BlocksOf(from);
    if (!dst || !src) return;
    CopyBlock(dst->GetSettingsRecord(), src->GetSettingsRecord(), settingsSize);
    // A size of 0 leaves the target's options block as it was.
    if (optionsSize) CopyBlock(dst->GetOptionsBlock(), src->GetOptionsBlock(), optionsSize);
}

// A Campbell pane's own record, between two panes that both have one.
void CopyCampbellRecord(CGraph2D* to, CGraph2D* from) {
    CGraphSettingsBlocks* dst = BlocksOf(to);
    CGraphSettingsBlocks* src = BlocksOf(from);
    if (dst && src) CopyBlock(dst->GetCampbellSettings(), src->GetCampbellSettings(), kCampbellSettingsSize);
}

// A family's pane kind that carries its record; null for one without a carry rule and for the
// kinds of the multi view's own registry, whose entries carry.
const GraphKindDescriptor* CarryingKind(int analysisType) {
    const GraphKindDescriptor* kind = GraphFamilies().FindPane(analysisType);
    return kind && kind->carry.recordSize ? kind : nullptr;
}

// The equal record size matters for memory as well as meaning: the copy takes the target's size
// and reads that many bytes from the source.
bool CarriesBetween(const GraphKindDescriptor& to, const GraphKindDescriptor& from) {
    return to.family == from.family && to.carry.variant == from.carry.variant &&
           to.carry.recordSize == from.carry.recordSize;
}

}  // namespace

// The rule is chosen by the source's type alone, so the copy is expected to be a pane of the same
// kind.
void CopyPaneSettings(CGraph2D* copy, CGraph2D* source, const GraphKindRegistry& kinds) {
    const int type = source->GetAnalysisType();
    if (const GraphKindDescriptor* kind = CarryingKind(type)) {
        CopyRecords(copy, source, kind->carry.recordSize, kind->carry.optionsSize);
        if (kind->carry.campbellRecord) CopyCampbellRecord(copy, source);
        return;
    }
    if (GraphFamilies().FindPane(type)) return;  // a family's kind carries by its rule alone
    for (const GraphKindEntry& entry : kinds.entries()) {
        if (entry.id == type && entry.copySettings) entry.copySettings(copy, source);
    }
}

// Up to two separate carries take place: the settings record between related kinds, and the
// Campbell record whenever both kinds have one, even if their variants differ. The registry is
// asked only for a new pane outside the families.
void CarryPaneSettings(CGraph2D* newPane, CGraph2D* oldPane, const GraphKindRegistry& kinds) {
    const int newType = newPane->GetAnalysisType();
    const int oldType = oldPane->GetAnalysisType();
    const GraphKindDescriptor* to = CarryingKind(newType);
    const GraphKindDescriptor* from = CarryingKind(oldType);
    if (to && from && CarriesBetween(*to, *from)) {
        const CarryRule& rule = to->carry;
        CopyRecords(newPane, oldPane, rule.recordSize, rule.optionsOnChange ? rule.optionsSize : 0);
        CGraphSettingsBlocks* blocks = BlocksOf(newPane);
        // Runs after the copy, because it works in place on the record the new pane has just
        // received, knowing both types.
        if (blocks && rule.fit) rule.fit(blocks->GetSettingsRecord(), newType, oldType);
    }
    // The Campbell panes of every variant share their own record.
    if (to && from && to->carry.campbellRecord && from->carry.campbellRecord)
        CopyCampbellRecord(newPane, oldPane);
    if (to || GraphFamilies().FindPane(newType)) return;
    for (const GraphKindEntry& entry : kinds.entries()) {
        if (entry.id == newType && entry.canCopy && entry.canCopy(newPane, oldPane) && entry.copySettings)
            entry.copySettings(newPane, oldPane);
    }
}

CMultiView::CMultiView(const char* name, int paneLayout, BYTE flags, CWnd* hostView)
    : CViewGraph(name, kViewMulti, kFamilyNone, paneLayout, flags, hostView) {}

CMultiView::~CMultiView() {
    ReleaseGraphs();
}

// Each pane gets the whole rectangle of the view, not a share of it.
void CMultiView::SetRect(const RECT& rect) {
    for (auto& pane : panes_) pane->SetRect(rect);
    CViewGraph::SetRect(rect);
}

void CMultiView::SetCharSize(const SIZE& size) {
    for (auto& pane : panes_) pane->SetCharSize(size);
    CViewGraph::SetCharSize(size);
}

// Panes that fit the new layout are kept with their settings; only the surplus is dropped or the
// shortfall created. A fixed layout or a negative pane count changes nothing.
void CMultiView::SetPaneLayout(int code) {
    if (record_.flags & kViewFlagFixedLayout) return;
    const int newCount = PaneCountOfLayout(code);
    if (newCount < 0) return;
    const int oldCount = record_.paneCount;
    // From the end, so that erasing one pane does not shift the indices still to be visited.
    for (int i = CountPanes() - 1; i >= newCount; --i) {
        panes_.erase(panes_.begin() + i);
        if (i < kViewPaneTypeCount) record_.paneType[i] = -1;
    }
    for (int i = std::max(oldCount, 0); i < newCount; ++i) {
        // Created with layout 3 for now; the loop below gives old and new panes alike the real
        // code. If the factory makes nothing of the default type, a 2D FFT pane takes the place.
        std::unique_ptr<CGraph2D> pane = CreateGraph2D(graphKinds_, 3, i, defaultPaneType_, hostView_);
        if (!pane) pane = NewFft2DGraph(3, i, hostView_);
        if (pane) AddPane(pane);
    }
    for (auto& pane : panes_) pane->SetPaneLayout(code);
    record_.paneLayout = code;
    record_.paneCount = newCount;
    // The pane selected before may be among those dropped.
    selected_ = 0;
}

// Last pane first; clearing the vector at once would leave the order of destruction open.
void CMultiView::ReleaseGraphs() {
    while (!panes_.empty()) panes_.pop_back();
}

// True from the press on a pane until a target is set or EndDrag resets the record.
bool CMultiView::IsDragging() {
    return drag_.source >= 0 && drag_.target < 0;
}

// Returns 0 on success, also for a record without panes, and -1 when a pane cannot be made or
// read. Panes are appended to those already held, and a failure releases them all.
int CMultiView::LoadSettings(plat::File* file, const char* version, const ViewRecord& record) {
    if (record.paneCount < 1) return 0;
    for (int i = 0; i < record.paneCount && i < kViewPaneTypeCount; ++i) {
        std::unique_ptr<CGraph2D> pane =
            CreateGraph2D(graphKinds_, record.paneLayout, i, record.paneType[i], hostView_);
        if (!pane) {
            ReleaseGraphs();
            return -1;
        }
        // Taken before AddPane moves the pointer away. The address stays good either way, and even
        // a refused pane must be read so that the file stands at the next one's data.
        CGraph2D* reader = pane.get();
        AddPane(pane);  // a pane beyond the fourth stays here and is discarded after reading
        if (reader->LoadSettings(file, version) != 0) {
            ReleaseGraphs();
            return -1;
        }
    }
    return 0;
}

// Count and types are taken afresh from the panes before the base class saves, since DeletePane
// and ChangePaneType leave the record alone. The panes follow in index order, the order in which
// LoadSettings reads them.
int CMultiView::SaveSettings(plat::File* file) {
    record_.paneCount = CountPanes();
    for (int i = 0; i < CountPanes(); ++i) record_.paneType[i] = panes_[i]->GetAnalysisType();
    if (CViewGraph::SaveSettings(file) != 0) return -1;
    for (auto& pane : panes_) {
        if (pane->SaveSettings(file) != 0) return -1;
    }
    return 0;
}

void CMultiView::Draw(CDC* dc, int live) {
    for (auto& pane : panes_) pane->Draw(dc, live);
    // After all panes, so that no pane's drawing covers the frame.
    if (CGraph2D* pane = GetSelectedPane()) pane->DrawSelectionFrame(dc);
}

void CMultiView::DrawMarkers(CDC* dc, int flag) {
    for (auto& pane : panes_) pane->DrawMarkers(dc, flag);
    if (CGraph2D* pane = GetSelectedPane()) pane->EraseSelectionFrame(dc);
}

void CMultiView::Invalidate(int flags, int erase) {
    for (auto& pane : panes_) pane->Invalidate(flags, erase);
}

// The last column and row inside a pane do not count: with left 0 and right 100, x hits from 0 to
// 98. A point in no pane gives -1, which SelectPane ignores.
int CMultiView::PaneAt(POINT point) {
    for (int i = 0; i < CountPanes(); ++i) {
        RECT r;
        panes_[i]->GetPaneRect(&r);
        if (point.x >= r.left && point.x < r.right - 1 && point.y >= r.top && point.y < r.bottom - 1)
            return i;
    }
    return -1;
}

// The record is reset before the host hears of it, so a handler that asks the view finds the drag
// already over.
void CMultiView::EndDrag() {
    drag_ = PaneDragRecord{};
    if (hostView_) hostView_->SendMessage(kMsgPaneDragEnded, 0, 0);
}

// The order is selection, start or drop of a pane drag, the panes themselves, then the end of the
// drag. Selecting first lets the panes work with the selection the click has just made.
int CMultiView::OnMessage(const DisplayNotice& notice) {
    const UINT code = notice.code;
    const POINT point = NoticePoint(notice);
    if (code == kNoticeLeftDown || code == kNoticeRightDown) SelectPane(PaneAt(point));
    // The low word is dropped: a wParam of 0x00020005 selects pane 2.
    if (IsPanelCode(code)) SelectPane(static_cast<int>((notice.wParam >> 16) & 0xFFFF));
    if (code == kNoticeLeftDown && notice.wParam != 0) {
        const int under = PaneAt(point);
        if (under >= 0) {
            drag_.source = under;
            drag_.analysisType = panes_[under]->GetAnalysisType();
        }
    } else if (code == kNoticeLeftUp && drag_.source >= 0) {
        const int under = PaneAt(point);
        if (under >= 0) {
            drag_.target = under;
            if (drag_.target != drag_.source) {
                // GetKeyState is negative while the key is down, so the source pane's type reaches
                // the host only with Shift held; otherwise it gets -1.
                if (GetKeyState(VK_SHIFT) >= 0) drag_.analysisType = -1;
                SelectPane(drag_.target);
                // The host gets the address of the member itself. SendMessage returns only after
                // the message is handled, so the record is still filled while the host reads it; a
                // posted message would find it reset by EndDrag.
                if (hostView_) hostView_->SendMessage(kMsgPaneDropped, reinterpret_cast<WPARAM>(&drag_), 0);
            }
        }
    }
    for (auto& pane : panes_) pane->OnMessage(notice);
    CGraph2D* selected = GetSelectedPane();
    // Every left release ends here, dropped on a pane or not, and the host is told even if no drag
    // had begun. A selected pane busy with a drag of its own also calls off the pane drag.
    if (code == kNoticeLeftUp || (selected && selected->IsDragging())) EndDrag();
    return 0;
}

void CMultiView::OnDataEvent(const DisplayNotice& notice) {
    for (auto& pane : panes_) pane->OnDataEvent(notice);
}

intptr_t CMultiView::HandleNoticeAll(const DisplayNotice& notice) {
    for (auto& pane : panes_) pane->HandleNoticeAll(notice);
    return 0;
}

// Only the selected pane answers, and its result is handed back, unlike HandleNoticeAll, which
// drops the results.
intptr_t CMultiView::HandleNotice(const DisplayNotice& notice) {
    CGraph2D* pane = GetSelectedPane();
    return pane ? pane->HandleNotice(notice) : 0;
}

void CMultiView::SetTimePosition(double time) {
    for (auto& pane : panes_) pane->SetTimePosition(time);
}

void CMultiView::SpareDoubleHook(double value) {
    for (auto& pane : panes_) pane->SpareDoubleHook(value);
}

void CMultiView::BeginMonitor() {
    for (auto& pane : panes_) pane->BeginMonitor();
}

void CMultiView::EndMonitor() {
    for (auto& pane : panes_) pane->EndMonitor();
}

// First half of a monitor redraw, to be followed by DrawMonitor. A pane that cannot copy is drawn
// at once and marked. With three panes of which the second cannot copy, the marks are 0, 1, 0 and
// DrawMonitor later draws the first and third.
bool CMultiView::CopyMonitor(CDC* dc) {
    drawnUnderLock_.assign(panes_.size(), false);
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        if (panes_[i]->CopyMonitor(dc)) continue;
        panes_[i]->DrawMonitor(dc);
        drawnUnderLock_[i] = true;
    }
    return true;
}

void CMultiView::DrawMonitor(CDC* dc) {
    for (std::size_t i = 0; i < panes_.size(); ++i)
        if (i >= drawnUnderLock_.size() || !drawnUnderLock_[i]) panes_[i]->DrawMonitor(dc);
    // Marks serve one redraw only; with none set, DrawMonitor draws every pane.
    drawnUnderLock_.clear();
}

// Wraps from the last pane to the first. Only the index moves: unlike SelectPane, no frame is
// redrawn and the host gets no message.
void CMultiView::SelectNextPane() {
    if (panes_.empty()) return;
    selected_ = selected_ + 1 >= CountPanes() ? 0 : selected_ + 1;
}

void CMultiView::SelectPrevPane() {
    if (panes_.empty()) return;
    selected_ = selected_ <= 0 ? CountPanes() - 1 : selected_ - 1;
}

// Returns the index selected before, or -1 with nothing changed when the index is out of range;
// SelectPane relies on this to tell the cases apart.
int CMultiView::SetSelectedIndex(int index) {
    if (index < 0 || index >= CountPanes()) return -1;
    const int previous = selected_;
    selected_ = index;
    return previous;
}

CGraph2D* CMultiView::GetSelectedPane() {
    return GetPane(selected_);
}

// Null for an index out of range, so GetSelectedPane gives null in a view without panes.
CGraph2D* CMultiView::GetPane(int index) {
    return index < 0 || index >= CountPanes() ? nullptr : panes_[index].get();
}

// Takes the pane over only on success. On -1 the caller's pointer still owns it, which
// LoadSettings relies on.
int CMultiView::AddPane(std::unique_ptr<CGraph2D>& pane) {
    if (!pane || CountPanes() >= kMaxPanes) return -1;
    // DeletePane does not lower the counter, so a pane added later does not take over a deleted
    // one's number.
    pane->SetId(id_ | paneCounter_);
    ++paneCounter_;
    const int index = CountPanes();
    // The type must be read before the move below empties the pointer.
    if (index < kViewPaneTypeCount) record_.paneType[index] = pane->GetAnalysisType();
    panes_.push_back(std::move(pane));
    return 0;
}

int CMultiView::DeletePane(int index) {
    if (index < 0 || index >= CountPanes()) return 0;
    panes_.erase(panes_.begin() + index);
    // Checked after the erase, so the first test means that the last pane was deleted. Otherwise
    // selected_ keeps its number, and the panes behind the gap move down by one.
    if (index >= CountPanes() || selected_ >= CountPanes()) selected_ = 0;
    return 0;
}

// The new pane is built completely before the old one goes; if it cannot be made, the old one
// stays untouched.
int CMultiView::ChangePaneType(int analysisType, int index) {
    CGraph2D* old = GetPane(index);
    if (!old) return 0;
    std::unique_ptr<CGraph2D> pane =
        CreateGraph2D(graphKinds_, record_.paneLayout, index, analysisType, hostView_);
    if (!pane) return 0;
    CarryPaneSettings(pane.get(), old, graphKinds_);
    RECT rect;
    SIZE cell;
    pane->SetRect(*old->GetRect(&rect));
    pane->SetCharSize(*old->GetCharSize(&cell));
    // Keeps the id, so whoever knows the pane by it finds the new one.
    pane->SetId(old->GetId());
    // Destroys the old pane, so its settings, rectangle, cell size and id must have been read by
    // now.
    panes_[index] = std::move(pane);
    return 0;
}

void CMultiView::SelectPane(int index) {
    const int previous = SetSelectedIndex(index);
    // Without a host window the selection has still changed; only the frames and the message are
    // left out.
    if (previous < 0 || previous == index || !hostView_) return;
    if (CDC* dc = hostView_->GetDC()) {
        // The old frame goes first, so that erasing it cannot take away part of the new one.
        if (CGraph2D* old = GetPane(previous)) old->EraseSelectionFrame(dc);
        panes_[index]->DrawSelectionFrame(dc);
        hostView_->ReleaseDC(dc);
    }
    hostView_->SendMessage(kMsgPaneSelected, static_cast<WPARAM>(index), static_cast<LPARAM>(previous));
}
