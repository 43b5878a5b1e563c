/*
 * Holds the views of a workspace in a vector with one current index, and fills it either from the
 * view records or from the views section of a file. Both ways create a view through
 * CreateViewGraph and pass it to AddView, which numbers it and hands a multi view the graph kinds
 * before panes or settings follow. Drawing and notices then go to the current view, while data
 * events, rectangles, character sizes and monitoring go to all of them. ReleaseGraphs is called on
 * a view before it is destroyed or replaced.
 */
#include "graph/core/view_set.h"

#include <cstring>

#include "graph/core/graph_factory.h"
#include "graph/core/graph_family.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/multi_view.h"
#include "manager/view_types.h"

namespace {

constexpr int kSectionHeaderSize = 132;

ViewRecord DefaultRecord(const char* name, int viewType, int paneLayout, BYTE flags) {
    ViewRecord record = MakeViewRecord(name, viewType, paneLayout, flags);
    // Only a multi view has panes to describe: here one time-signal pane type followed by three
    // FFT-2D ones.
    if (viewType == kViewMulti) {
        const int types[] = {kAnalysisTy, kAnalysisFft2D, kAnalysisFft2D, kAnalysisFft2D};
        for (int i = 0; i < 4; ++i) record.paneType[i] = types[i];
    }
    return record;
}

// The tracking types must stay consecutive: LoadViews subtracts kViewCrTrack3D from a type that
// passes here and uses the result as an index into an array of three.
bool IsTrackView(int viewType) {
    return viewType >= kViewCrTrack3D && viewType <= kViewFreqTrack3D;
}

// A record read from a file that the set refuses: a multi view with more panes than a record
// holds, or a negative count.
bool IsCorrupt(const ViewRecord& record) {
    return record.viewType == kViewMulti && (record.paneCount < 0 || record.paneCount > kViewPaneTypeCount);
}

// Copies nothing unless both views expose a settings block; size comes from the view family's
// descriptor.
void CopyViewRecords(CViewGraph* copy, CViewGraph* source, std::size_t size) {
    auto* dst = dynamic_cast<CGraphSettingsBlocks*>(copy);
    auto* src = dynamic_cast<CGraphSettingsBlocks*>(source);
    if (dst && src) CopyBlock(dst->GetSettingsRecord(), src->GetSettingsRecord(), size);
}

}  // namespace

// Only the records exist after construction; the views come with CreateDefaultViews or LoadViews.
CViewSet::CViewSet()
    : viewRecords_({
          DefaultRecord("ﾒｲﾝTY", kViewMainTy, 0, 0x63),
          DefaultRecord("ﾊﾞｰｸﾞﾗﾌ", kViewBarGraph, 0, 0x63),
          DefaultRecord("FFT-3D", kViewFft3D, 0, 0x63),
          DefaultRecord(DefaultTrackViewName(kViewCrTrack3D), kViewCrTrack3D, 0, 0x63),
          DefaultRecord(DefaultTrackViewName(kViewCbTrack3D), kViewCbTrack3D, 0, 0x63),
          DefaultRecord(DefaultTrackViewName(kViewFreqTrack3D), kViewFreqTrack3D, 0, 0x63),
          DefaultRecord("ﾏﾙﾁ", kViewMulti, 3, 0x43),
      }) {}

CViewSet::~CViewSet() {
    DeleteAllViews();
    graphKinds_.Clear();
    viewKinds_.Clear();
    viewRecords_.Clear();
}

// idCounter_ is left alone, so views added afterwards get new ids instead of repeating those of
// the deleted ones.
void CViewSet::DeleteAllViews() {
    for (auto& view : views_) view->ReleaseGraphs();
    views_.clear();
    current_ = 0;
}

namespace {

// Owns the views while they are out of the set. If it is destroyed without PutViewsBack, its
// destructor releases their graphs; after PutViewsBack its list is empty and the destructor has
// nothing to do.
class CKeptViewList : public CViewSetLink::CKeptViews {
public:
    ~CKeptViewList() override {
        for (auto& view : views) view->ReleaseGraphs();
    }
    std::vector<std::unique_ptr<CViewGraph>> views;
    int current = 0;
};

}  // namespace

std::unique_ptr<CViewSetLink::CKeptViews> CViewSet::SetViewsAside() {
    auto kept = std::make_unique<CKeptViewList>();
    kept->views = std::move(views_);
    kept->current = current_;
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    views_.clear();
    current_ = 0;
    return kept;
}

// Null, or an object of another class, leaves the present views untouched. Otherwise they are
// deleted first, and the kept index is restored last because DeleteAllViews sets it to 0.
void CViewSet::PutViewsBack(std::unique_ptr<CKeptViews> kept) {
    auto* list = dynamic_cast<CKeptViewList*>(kept.get());
    if (list == nullptr) return;
    DeleteAllViews();
    views_ = std::move(list->views);
    list->views.clear();
    current_ = list->current;
}

int CViewSet::CountBuiltInViews() {
    int count = 0;
    for (auto& view : views_) count += (view->GetFlags() & kViewFlagBuiltIn) != 0;
    return count;
}

// Steps forward with wrap-around to the next view without the skip flag. With 3 views and current
// 2 it tries 0, 1, 2; if all are skipped, the n steps end at the starting index. An empty set
// takes no step.
void CViewSet::NextView() {
    const int n = GetViewCount();
    for (int step = 0; step < n; ++step) {
        current_ = current_ + 1 >= n ? 0 : current_ + 1;
        if (!(views_[current_]->GetFlags() & kViewFlagSkip)) break;
    }
}

void CViewSet::PrevView() {
    const int n = GetViewCount();
    for (int step = 0; step < n; ++step) {
        current_ = current_ <= 0 ? n - 1 : current_ - 1;
        if (!(views_[current_]->GetFlags() & kViewFlagSkip)) break;
    }
}

// Clamps the index to the list: with 5 views, 9 selects 4 and -2 selects 0. The skip flag is not
// consulted, so a view that NextView passes over can still be chosen here.
void CViewSet::SetCurrentView(int index) {
    if (views_.empty() || index == current_) return;
    if (index < 0) index = 0;
    if (index >= GetViewCount()) index = GetViewCount() - 1;
    current_ = index;
}

CViewGraph* CViewSet::GetView(int index) {
    return index < 0 || index >= GetViewCount() ? nullptr : views_[index].get();
}

int CViewSet::AddView(std::unique_ptr<CViewGraph> view) {
    if (!view) return 0;
    // The user value is the index the view is about to get, so it must be read before the
    // push_back.
    view->SetUserValue(GetViewCount());
    // Ids are spaced 65536 apart: the first three views added get 0, 65536 and 131072.
    view->SetId(idCounter_ * 65536);
    ++idCounter_;
    // A multi view needs the set's graph kinds and default pane type as they are now; later
    // changes reach it through the methods that loop over MultiViews.
    if (view->GetViewType() == kViewMulti) {
        if (auto* multi = dynamic_cast<CMultiView*>(view.get())) {
            multi->SetGraphKinds(graphKinds_);
            multi->SetDefaultPaneType(defaultPaneType_);
        }
    }
    views_.push_back(std::move(view));
    return 0;
}

// The result is 0 even when the index is invalid or the view may not be deleted, so callers must
// compare the view count to learn the outcome.
int CViewSet::DeleteView(int index) {
    CViewGraph* view = GetView(index);
    if (!view || (view->GetFlags() & kViewFlagNoDelete)) return 0;
    view->ReleaseGraphs();
    views_.erase(views_.begin() + index);
    const int n = GetViewCount();
    // Keeps current_ inside the shortened list. Deleting index 3 of 4 leaves n = 3, and current_
    // becomes 0; the loop below then moves on past skipped views. With no views left, n is 0 and
    // views_[0] is not touched.
    if (index >= n || current_ >= n) current_ = 0;
    for (int step = 0; step < n && (views_[current_]->GetFlags() & kViewFlagSkip); ++step) {
        current_ = current_ + 1 >= n ? 0 : current_ + 1;
    }
    return 0;
}

// Appends a copy of the view, created with flags 0 instead of the source's flags. The settings
// travel in one of three ways: as a raw record for families that state a record size, pane by pane
// for a multi view, or through the copySettings function of a registered view kind.
int CViewSet::CopyView(int index, const char* name) {
    CViewGraph* source = GetView(index);
    if (!source) return 0;
    const int type = source->GetViewType();
    std::unique_ptr<CViewGraph> created =
        CreateViewGraph(viewKinds_, type, name, source->GetPaneLayout(), 0, hostView_);
    if (!created) return 0;
    CViewGraph* copy = created.get();
    // The source pointer survives a growing vector because the vector holds owning pointers, not
    // the views themselves. Adding first also gives a multi copy its graph kinds before its panes
    // arrive.
    AddView(std::move(created));
    const GraphKindDescriptor* kind = GraphFamilies().FindView(type);
    if (kind && kind->carry.recordSize) {
        CopyViewRecords(copy, source, kind->carry.recordSize);
    } else if (type == kViewMulti) {
        auto* from = dynamic_cast<CMultiView*>(source);
        auto* to = dynamic_cast<CMultiView*>(copy);
        if (from && to) {
            for (int i = 0; i < from->CountPanes(); ++i) {
                CGraph2D* pane = from->GetPane(i);
                std::unique_ptr<CGraph2D> copied =
                    CreateGraph2D(graphKinds_, from->GetPaneLayout(), i, pane->GetAnalysisType(), hostView_);
                if (!copied) continue;
                // The plain pointer is taken beforehand because AddPane may take the graph out of
                // copied. Settings are copied only after a result of 0; a pane that was not taken
                // is freed with copied.
                CGraph2D* added = copied.get();
                if (to->AddPane(copied) == 0) CopyPaneSettings(added, pane, graphKinds_);
            }
            // Selected last, when the panes that the index refers to have been added.
            to->SetSelectedIndex(from->GetSelectedIndex());
        }
    } else {
        for (const ViewKindEntry& entry : viewKinds_.entries()) {
            if (entry.id == type && entry.copySettings) entry.copySettings(copy, source);
        }
    }
    return 0;
}

// A refusal also returns 0; the caller recognises it by the view pointer still being filled.
int CViewSet::ReplaceView(std::unique_ptr<CViewGraph>& view, int index) {
    CViewGraph* old = GetView(index);
    if (!view || !old || (old->GetFlags() & kViewFlagFixedType)) return 0;
    old->ReleaseGraphs();
    views_[index] = std::move(view);
    return 0;
}

bool CViewSet::IsDragging() {
    CViewGraph* view = GetCurrentView();
    return view && view->IsDragging();
}

int CViewSet::FindViewByName(const char* name) {
    char buffer[kViewNameSize];
    for (int i = 0; i < GetViewCount(); ++i) {
        if (std::strcmp(views_[i]->GetName(buffer), name) == 0) return i;
    }
    return -1;
}

int CViewSet::FindView(int viewType, const char* name, BYTE mask) {
    char buffer[kViewNameSize];
    for (int i = 0; i < GetViewCount(); ++i) {
        CViewGraph* view = views_[i].get();
        if (view->GetViewType() != viewType) continue;
        if (name && std::strcmp(view->GetName(buffer), name) != 0) continue;
        if (mask && !(view->GetFlags() & mask)) continue;
        return i;
    }
    return -1;
}

// Discards the present views and builds one for each record, in record order. A record for which
// no view can be created is left out and the rest still follow.
void CViewSet::CreateDefaultViews() {
    DeleteAllViews();
    for (const ViewRecord& record : viewRecords_.entries()) {
        std::unique_ptr<CViewGraph> view = CreateViewGraph(viewKinds_, record.viewType, record.name,
                                                           record.paneLayout, record.flags, hostView_);
        if (!view) continue;
        CViewGraph* added = view.get();
        AddView(std::move(view));
        if (record.viewType != kViewMulti) continue;
        auto* multi = dynamic_cast<CMultiView*>(added);
        if (!multi) continue;
        // Records can be changed through GetViewRecords without the check LoadViews makes, so the
        // loop is bounded by the size of paneType as well as by paneCount.
        for (int i = 0; i < record.paneCount && i < kViewPaneTypeCount; ++i) {
            std::unique_ptr<CGraph2D> pane =
                CreateGraph2D(graphKinds_, record.paneLayout, i, record.paneType[i], hostView_);
            if (pane) multi->AddPane(pane);
        }
    }
}

int CViewSet::FailLoad() {
    CreateDefaultViews();
    return -1;
}

// Reads a 132-byte header whose first four bytes are the view count, then for each view a
// ViewRecord followed by whatever its LoadSettings reads. A count of 0 or less succeeds with no
// views. Any failure replaces the views read so far with the defaults and returns -1. With
// renewViews_ set, the file is not read at all, so its position does not move.
int CViewSet::LoadViews(plat::File* file, const char* version) {
    DeleteAllViews();
    if (renewViews_) {
        CreateDefaultViews();
        return 0;
    }
    unsigned char header[kSectionHeaderSize];
    if (!file || !file->Read(header, sizeof header)) return FailLoad();
    std::int32_t count = 0;
    std::memcpy(&count, header, sizeof count);
    if (count <= 0) return 0;
    // Marks which tracking types the file has supplied, indexed by type minus kViewCrTrack3D. A
    // file with main, bar graph and multi views gets all three inserted at indexes 2 to 4 and its
    // multi view at 5; one that already held the first type gets only the other two.
    bool trackNoted[3] = {false, false, false};
    for (std::int32_t entry = 0; entry < count; ++entry) {
        ViewRecord record;
        if (!file->Read(&record, sizeof record)) return FailLoad();
        // The name is used as a C string below, and the bytes from the file need not contain a
        // terminator.
        record.name[kViewNameSize - 1] = '\0';
        if (IsCorrupt(record)) return FailLoad();
        if (IsTrackView(record.viewType)) trackNoted[record.viewType - kViewCrTrack3D] = true;
        if (record.viewType == kViewMulti) {
            // A file written before the tracking views existed gets them in front of its multi view.
            for (int type = kViewCrTrack3D; type <= kViewFreqTrack3D; ++type) {
                if (trackNoted[type - kViewCrTrack3D]) continue;
                if (auto track =
                        CreateViewGraph(viewKinds_, type, DefaultTrackViewName(type), 0, 0x63, hostView_)) {
                    AddView(std::move(track));
                }
                // Set even if the view could not be created, so a second multi view in the file
                // does not trigger another attempt.
                trackNoted[type - kViewCrTrack3D] = true;
            }
        }
        std::unique_ptr<CViewGraph> view = CreateViewGraph(viewKinds_, record.viewType, record.name,
                                                           record.paneLayout, record.flags, hostView_);
        // Unlike in CreateDefaultViews, a missing view ends the load: only the view itself can
        // read the settings behind its record, so the next record could not be found.
        if (!view) return FailLoad();
        CViewGraph* added = view.get();
        // Added before LoadSettings so that a multi view already has its graph kinds when it reads
        // its part.
        AddView(std::move(view));
        if (added->LoadSettings(file, version, record) != 0) return FailLoad();
    }
    return 0;
}

// Writes the header and then lets each view write itself. As nothing else is written here,
// SaveSettings must put out the ViewRecord that LoadViews expects in front of the settings. A
// failure returns -1 and leaves what was already written in the file.
int CViewSet::SaveViews(plat::File* file) {
    if (!file) return -1;
    std::int32_t count = 0;
    // The count must leave out exactly the views the loop below skips: 7 views with one not saved
    // give 6. Otherwise LoadViews would read too few records or run past the last one.
    for (auto& view : views_) count += !(view->GetFlags() & kViewFlagNotSaved);
    unsigned char header[kSectionHeaderSize] = {};
    std::memcpy(header, &count, sizeof count);
    if (!file->Write(header, sizeof header)) return -1;
    for (auto& view : views_) {
        if (view->GetFlags() & kViewFlagNotSaved) continue;
        if (view->SaveSettings(file) != 0) return -1;
    }
    return 0;
}

void CViewSet::DrawCurrentView(CDC* dc, int flag) {
    // GetCurrentView is null when the set is empty, hence the test here and in the other methods
    // that forward to the current view.
    if (CViewGraph* view = GetCurrentView()) view->Draw(dc, flag);
}

void CViewSet::DrawCurrentMarkers(CDC* dc, int flag) {
    if (CViewGraph* view = GetCurrentView()) view->DrawMarkers(dc, flag);
}

void CViewSet::InvalidateCurrentView(int flags, int erase) {
    if (CViewGraph* view = GetCurrentView()) view->Invalidate(flags, erase);
}

int CViewSet::ForwardMessage(const DisplayNotice& notice) {
    if (CViewGraph* view = GetCurrentView()) view->OnMessage(notice);
    return 0;
}

void CViewSet::PostDataEvent(const DisplayNotice& notice) {
    for (auto& view : views_) view->OnDataEvent(notice);
}

// Reaches only the current view, through its HandleNoticeAll; PostDataEvent is the one that goes
// to every view.
void CViewSet::BroadcastNotice(const DisplayNotice& notice) {
    if (CViewGraph* view = GetCurrentView()) view->HandleNoticeAll(notice);
}

intptr_t CViewSet::SendNotice(const DisplayNotice& notice) {
    CViewGraph* view = GetCurrentView();
    return view ? view->HandleNotice(notice) : 0;
}

void CViewSet::SetRectAll(const RECT& rect) {
    for (auto& view : views_) view->SetRect(rect);
}

void CViewSet::SetCharSizeAll(const SIZE& size) {
    for (auto& view : views_) view->SetCharSize(size);
}

void CViewSet::BeginMonitor() {
    for (auto& view : views_) view->BeginMonitor();
}

void CViewSet::EndMonitor() {
    for (auto& view : views_) view->EndMonitor();
}

bool CViewSet::CopyMonitor(CDC* dc) {
    CViewGraph* view = GetCurrentView();
    return view != nullptr && view->CopyMonitor(dc);
}

void CViewSet::DrawMonitor(CDC* dc) {
    if (CViewGraph* view = GetCurrentView()) view->DrawMonitor(dc);
}

// The pointers are not owned and hold only until views_ changes, so the list is collected anew for
// each use.
std::vector<CMultiView*> CViewSet::MultiViews() {
    std::vector<CMultiView*> multis;
    for (auto& view : views_) {
        if (view->GetViewType() != kViewMulti) continue;
        if (auto* multi = dynamic_cast<CMultiView*>(view.get())) multis.push_back(multi);
    }
    return multis;
}

void CViewSet::ClearGraphKinds() {
    graphKinds_.Clear();
    for (CMultiView* multi : MultiViews()) multi->ClearGraphKinds();
}

// The set's registry decides first: if it refuses the entry, no multi view hears of it.
int CViewSet::AddGraphKind(const GraphKindEntry& entry) {
    if (graphKinds_.Add(entry) != 0) return -1;
    for (CMultiView* multi : MultiViews()) multi->AddGraphKind(entry);
    return 0;
}

int CViewSet::RemoveGraphKind(int index) {
    if (graphKinds_.Remove(index) != 0) return -1;
    // The same index is passed on, so the multi views' lists must keep the order of the set's
    // list.
    for (CMultiView* multi : MultiViews()) multi->RemoveGraphKind(index);
    return 0;
}

void CViewSet::SetDefaultPaneType(int analysisType) {
    // Stored as well as passed on, because AddView gives it to multi views added later.
    defaultPaneType_ = analysisType;
    for (CMultiView* multi : MultiViews()) multi->SetDefaultPaneType(analysisType);
}

CWnd* CViewSet::SetHostView(CWnd* view) {
    CWnd* previous = hostView_;
    // Used for views and panes created from now on; existing ones are not told here.
    hostView_ = view;
    return previous;
}

int CViewSet::GetViewType(int view) {
    CViewGraph* graph = GetView(view);
    return graph ? graph->GetViewType() : -1;
}

int CViewSet::CountPanes(int view) {
    // A cast of a null pointer gives null, so an invalid index and a view that is not a multi view
    // both end in 0.
    auto* multi = dynamic_cast<CMultiView*>(GetView(view));
    return multi ? multi->CountPanes() : 0;
}

int CViewSet::GetPaneAnalysisType(int view, int pane) {
    auto* multi = dynamic_cast<CMultiView*>(GetView(view));
    CGraph2D* graph = multi ? multi->GetPane(pane) : nullptr;
    return graph ? graph->GetAnalysisType() : -1;
}

bool CViewSet::GetPaneSpectrumSettings(int view, int pane, SpectrumAnalysisRecord* analysis,
                                       SpectrumAveraging* averaging) {
    auto* multi = dynamic_cast<CMultiView*>(GetView(view));
    auto* blocks = dynamic_cast<CGraphSettingsBlocks*>(multi ? multi->GetPane(pane) : nullptr);
    // The record size identifies the kind of settings: the offsets below hold only for a record of
    // kFftSettingsSize bytes. Other panes, and missing ones, return false with both outputs
    // unchanged.
    if (!blocks || blocks->GetSettingsRecord().size() != kFftSettingsSize) return false;
    const std::span<BYTE> record = blocks->GetSettingsRecord();
    std::memcpy(analysis, record.data() + kFftAnalysisRecord, sizeof *analysis);
    std::memcpy(averaging, record.data() + kFftAveragingRecord, sizeof *averaging);
    return true;
}
