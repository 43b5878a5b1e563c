#include "graph/core/multi_view.h"

#include <algorithm>

#include "graph/core/graph_factory.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/notice_codes.h"
#include "manager/view_types.h"
#include "platform/dc.h"
#include "platform/gui/wnd.h"

namespace {

// Side-panel controls of a pane; the pane's index is in the high word of wParam.
bool IsPanelCode(UINT code) {
    return std::any_of(std::begin(kPaneSideControlIds), std::end(kPaneSideControlIds),
                       [code](UINT id) { return SideControlCode(id) == code; });
}

CGraphSettingsBlocks* BlocksOf(CGraph2D* pane) {
    return dynamic_cast<CGraphSettingsBlocks*>(pane);
}

bool InRange(int type, int first, int last) {
    return type >= first && type <= last;
}
bool IsSpectrumType(int type) {
    return InRange(type, kAnalysisFft2D, kAnalysisCrossSpectrum);
}
bool IsTrackingType(int type) {
    return InRange(type, kAnalysisCrTrack2D, kAnalysisCrTrackCampbell) ||
           InRange(type, kAnalysisCbTrack2D, kAnalysisCbTrackCampbell) ||
           InRange(type, kAnalysisFreqTrack2D, kAnalysisFreqTrackContour);
}

bool IsCampbellType(int type) {
    return type == kAnalysisCrTrackCampbell || type == kAnalysisCbTrackCampbell;
}

// Copies the settings record, and the options block when asked, between two panes that both have them.
void CopyRecords(CGraph2D* to, CGraph2D* from, std::size_t settingsSize, std::size_t optionsSize) {
    CGraphSettingsBlocks* dst = BlocksOf(to);
    CGraphSettingsBlocks* src = BlocksOf(from);
    if (!dst || !src) return;
    CopyBlock(dst->GetSettingsRecord(), src->GetSettingsRecord(), settingsSize);
    if (optionsSize) CopyBlock(dst->GetOptionsBlock(), src->GetOptionsBlock(), optionsSize);
}

// A Campbell pane's own record, between two panes that both have one.
void CopyCampbellRecord(CGraph2D* to, CGraph2D* from) {
    CGraphSettingsBlocks* dst = BlocksOf(to);
    CGraphSettingsBlocks* src = BlocksOf(from);
    if (dst && src) CopyBlock(dst->GetCampbellSettings(), src->GetCampbellSettings(), kCampbellSettingsSize);
}

// The carried spectrum record of a cross-channel pane: density "PS", and the amplitude axis
// reset unless the unit suits the new kind.
void AdjustSpectrumRecord(std::span<BYTE> record, int newType) {
    WriteInt32At(record, kFftDensity, 0);
    const int unit = ReadInt32At(record, kFftAmplitudeUnit);
    const bool linearDb = unit == 4 && ReadInt32At(record, kFftAmplitudeAxis + kAxisScale) == 0;
    if (newType == kAnalysisTransferFunction && !(unit == 1 || linearDb)) {
        ResetAxisAt(record, kFftAmplitudeAxis);
        WriteInt32At(record, kFftAmplitudeUnit, 1);
    } else if (newType == kAnalysisCoherence) {
        ResetAxisAt(record, kFftAmplitudeAxis);
    } else if (newType == kAnalysisCrossSpectrum && !(unit == 0 || unit == 5 || linearDb)) {
        ResetAxisAt(record, kFftAmplitudeAxis);
        WriteInt32At(record, kFftAmplitudeUnit, 0);
    }
}

// The carried tracking record: a Campbell pane's Y axis is its own.
void AdjustTrackingRecord(std::span<BYTE> record, int newType, int oldType) {
    const bool newCampbell = newType == kAnalysisCrTrackCampbell || newType == kAnalysisCbTrackCampbell;
    const bool oldCampbell = oldType == kAnalysisCrTrackCampbell || oldType == kAnalysisCbTrackCampbell;
    const bool logY = ReadInt32At(record, kTrackYAxis + kAxisScale) != 0;
    if (newCampbell) {
        if (logY) {
            ResetAxisAt(record, kTrackYAxis);
        } else {
            WriteDoubleAt(record, kTrackYAxis + kAxisPosition, 0.0);
            const double end = ReadInt32At(record, kTrackYAxis + kAxisDivisionCount) *
                               ReadDoubleAt(record, kTrackYAxis + kAxisDivision);
            WriteDoubleAt(record, kTrackYAxis + kAxisEnd, end);
        }
    } else if (oldCampbell && logY) {
        ResetAxisAt(record, kTrackYAxis);
    }
}

bool IsBuiltInPaneType(int type) {
    return type == kAnalysisTy || type == kAnalysisXy || IsSpectrumType(type) ||
           type == kAnalysisAutoCorrelation || type == kAnalysisCrossCorrelation || IsTrackingType(type);
}

// The tracking family of a pane type: 2 constant ratio, 3 constant bandwidth, 4 frequency.
int TrackingFamilyOf(int type) {
    return IsTrackingType(type) ? type / 10 : -1;
}

}  // namespace

void CopyPaneSettings(CGraph2D* copy, CGraph2D* source, const GraphKindRegistry& kinds) {
    const int type = source->GetAnalysisType();
    if (type == kAnalysisTy || type == kAnalysisXy) {
        CopyRecords(copy, source, kTySettingsSize, 0);
    } else if (type == kAnalysisFftContour) {
        CopyRecords(copy, source, kFftSettingsSize, 0);
    } else if (IsSpectrumType(type)) {
        CopyRecords(copy, source, kFftSettingsSize, kFftOptionsSize);
    } else if (type == kAnalysisAutoCorrelation || type == kAnalysisCrossCorrelation) {
        CopyRecords(copy, source, kCorrSettingsSize, kCorrOptionsSize);
    } else if (IsTrackingType(type)) {
        CopyRecords(copy, source, kTrackSettingsSize, kTrackOptionsSize);
        CopyCampbellRecord(copy, source);
    } else {
        for (const GraphKindEntry& entry : kinds.entries()) {
            if (entry.id == type && entry.copySettings) entry.copySettings(copy, source);
        }
    }
}

void CarryPaneSettings(CGraph2D* newPane, CGraph2D* oldPane, const GraphKindRegistry& kinds) {
    const int newType = newPane->GetAnalysisType();
    const int oldType = oldPane->GetAnalysisType();
    auto both = [&](auto test) { return test(newType) && test(oldType); };
    if (both([](int t) { return t == kAnalysisTy || t == kAnalysisXy; })) {
        CopyRecords(newPane, oldPane, kTySettingsSize, 0);
    } else if (both(IsSpectrumType)) {
        CopyRecords(newPane, oldPane, kFftSettingsSize, 0);
        CGraphSettingsBlocks* blocks = BlocksOf(newPane);
        if (blocks && newType >= kAnalysisTransferFunction)
            AdjustSpectrumRecord(blocks->GetSettingsRecord(), newType);
    } else if (both([](int t) { return t == kAnalysisAutoCorrelation || t == kAnalysisCrossCorrelation; })) {
        CopyRecords(newPane, oldPane, kCorrSettingsSize, 0);
    } else if (TrackingFamilyOf(newType) >= 0 && TrackingFamilyOf(newType) == TrackingFamilyOf(oldType)) {
        CopyRecords(newPane, oldPane, kTrackSettingsSize, kTrackOptionsSize);
        CGraphSettingsBlocks* blocks = BlocksOf(newPane);
        if (blocks && TrackingFamilyOf(newType) != 4)
            AdjustTrackingRecord(blocks->GetSettingsRecord(), newType, oldType);
    }
    // The Campbell panes of both variants share their own record.
    if (IsCampbellType(newType) && IsCampbellType(oldType)) CopyCampbellRecord(newPane, oldPane);
    if (!IsBuiltInPaneType(newType)) {
        for (const GraphKindEntry& entry : kinds.entries()) {
            if (entry.id == newType && entry.canCopy && entry.canCopy(newPane, oldPane) &&
                entry.copySettings) {
                entry.copySettings(newPane, oldPane);
            }
        }
    }
}

CMultiView::CMultiView(const char* name, int paneLayout, BYTE flags, CWnd* hostView)
    : CViewGraph(name, kViewMulti, kFamilyNone, paneLayout, flags, hostView) {}

CMultiView::~CMultiView() {
    ReleaseGraphs();
}

void CMultiView::SetRect(const RECT& rect) {
    for (auto& pane : panes_) pane->SetRect(rect);
    CViewGraph::SetRect(rect);
}

void CMultiView::SetCharSize(const SIZE& size) {
    for (auto& pane : panes_) pane->SetCharSize(size);
    CViewGraph::SetCharSize(size);
}

void CMultiView::SetPaneLayout(int code) {
    if (record_.flags & kViewFlagFixedLayout) return;
    const int newCount = PaneCountOfLayout(code);
    if (newCount < 0) return;
    const int oldCount = record_.paneCount;
    for (int i = CountPanes() - 1; i >= newCount; --i) {
        panes_.erase(panes_.begin() + i);
        if (i < kViewPaneTypeCount) record_.paneType[i] = -1;
    }
    for (int i = std::max(oldCount, 0); i < newCount; ++i) {
        std::unique_ptr<CGraph2D> pane = CreateGraph2D(graphKinds_, 3, i, defaultPaneType_, hostView_);
        if (!pane) pane = NewFft2DGraph(3, i, hostView_);
        if (pane) AddPane(pane);
    }
    for (auto& pane : panes_) pane->SetPaneLayout(code);
    record_.paneLayout = code;
    record_.paneCount = newCount;
    selected_ = 0;
}

void CMultiView::ReleaseGraphs() {
    while (!panes_.empty()) panes_.pop_back();
}

bool CMultiView::IsDragging() {
    return drag_.source >= 0 && drag_.target < 0;
}

int CMultiView::LoadSettings(plat::File* file, const char* version, const ViewRecord& record) {
    if (record.paneCount < 1) return 0;
    for (int i = 0; i < record.paneCount && i < kViewPaneTypeCount; ++i) {
        std::unique_ptr<CGraph2D> pane =
            CreateGraph2D(graphKinds_, record.paneLayout, i, record.paneType[i], hostView_);
        if (!pane) {
            ReleaseGraphs();
            return -1;
        }
        CGraph2D* reader = pane.get();
        AddPane(pane);  // a pane beyond the fourth stays here and is discarded after reading
        if (reader->LoadSettings(file, version) != 0) {
            ReleaseGraphs();
            return -1;
        }
    }
    return 0;
}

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
    if (CGraph2D* pane = GetSelectedPane()) pane->DrawSelectionFrame(dc);
}

void CMultiView::DrawMarkers(CDC* dc, int flag) {
    for (auto& pane : panes_) pane->DrawMarkers(dc, flag);
    if (CGraph2D* pane = GetSelectedPane()) pane->EraseSelectionFrame(dc);
}

void CMultiView::Invalidate(int flags, int erase) {
    for (auto& pane : panes_) pane->Invalidate(flags, erase);
}

int CMultiView::PaneAt(POINT point) {
    for (int i = 0; i < CountPanes(); ++i) {
        RECT r;
        panes_[i]->GetPaneRect(&r);
        if (point.x >= r.left && point.x < r.right - 1 && point.y >= r.top && point.y < r.bottom - 1)
            return i;
    }
    return -1;
}

void CMultiView::EndDrag() {
    drag_ = PaneDragRecord{};
    if (hostView_) hostView_->SendMessage(kMsgPaneDragEnded, 0, 0);
}

int CMultiView::OnMessage(const DisplayNotice& notice) {
    const UINT code = notice.code;
    const POINT point = NoticePoint(notice);
    if (code == kNoticeLeftDown || code == kNoticeRightDown) SelectPane(PaneAt(point));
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
                if (GetKeyState(VK_SHIFT) >= 0) drag_.analysisType = -1;
                SelectPane(drag_.target);
                if (hostView_) hostView_->SendMessage(kMsgPaneDropped, reinterpret_cast<WPARAM>(&drag_), 0);
            }
        }
    }
    for (auto& pane : panes_) pane->OnMessage(notice);
    CGraph2D* selected = GetSelectedPane();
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
    drawnUnderLock_.clear();
}

void CMultiView::SelectNextPane() {
    if (panes_.empty()) return;
    selected_ = selected_ + 1 >= CountPanes() ? 0 : selected_ + 1;
}

void CMultiView::SelectPrevPane() {
    if (panes_.empty()) return;
    selected_ = selected_ <= 0 ? CountPanes() - 1 : selected_ - 1;
}

int CMultiView::SetSelectedIndex(int index) {
    if (index < 0 || index >= CountPanes()) return -1;
    const int previous = selected_;
    selected_ = index;
    return previous;
}

CGraph2D* CMultiView::GetSelectedPane() {
    return GetPane(selected_);
}

CGraph2D* CMultiView::GetPane(int index) {
    return index < 0 || index >= CountPanes() ? nullptr : panes_[index].get();
}

int CMultiView::AddPane(std::unique_ptr<CGraph2D>& pane) {
    if (!pane || CountPanes() >= kMaxPanes) return -1;
    pane->SetId(id_ | paneCounter_);
    ++paneCounter_;
    const int index = CountPanes();
    if (index < kViewPaneTypeCount) record_.paneType[index] = pane->GetAnalysisType();
    panes_.push_back(std::move(pane));
    return 0;
}

int CMultiView::DeletePane(int index) {
    if (index < 0 || index >= CountPanes()) return 0;
    panes_.erase(panes_.begin() + index);
    if (index >= CountPanes() || selected_ >= CountPanes()) selected_ = 0;
    return 0;
}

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
    pane->SetId(old->GetId());
    panes_[index] = std::move(pane);
    return 0;
}

void CMultiView::SelectPane(int index) {
    const int previous = SetSelectedIndex(index);
    if (previous < 0 || previous == index || !hostView_) return;
    if (CDC* dc = hostView_->GetDC()) {
        if (CGraph2D* old = GetPane(previous)) old->EraseSelectionFrame(dc);
        panes_[index]->DrawSelectionFrame(dc);
        hostView_->ReleaseDC(dc);
    }
    hostView_->SendMessage(kMsgPaneSelected, static_cast<WPARAM>(index), static_cast<LPARAM>(previous));
}
