#include "manager/rt_xy_buffer.h"

#include <cstring>

// Cleared to zero bytes, not to the entry defaults: no pair yet.
CRtXYBuffer::CRtXYBuffer() {
    std::memset(static_cast<void*>(&settings), 0, sizeof settings);
}

void CRtXYBuffer::Setup(int columns, int rows, double xMaximum, double xMinimum, double yMaximum,
                        double yMinimum, int groupIndex, int pairIndex, const XYGroupChan* entry) {
    SetRanges(columns, rows, xMaximum, xMinimum, yMaximum, yMinimum);
    group = groupIndex;
    pair = pairIndex;
    if (entry) settings = *entry;
    xCursor = MonitorReadCursor{};
    yCursor = MonitorReadCursor{};
    xCursor.channelId = settings.xCchannel;
    yCursor.channelId = settings.yCchannel;
}

// The data manager's list of real-time X-Y buffers.

#include <algorithm>
#include <vector>

#include "manager/data_file_manager.h"
#include "platform/mutex.h"
#include "platform/window_services.h"

namespace {

constexpr const char* kDataMutexName = "dtAccessMutext";
// The measurement thread holds the data mutex for one block at a time; a change that cannot
// have it within this time is left undone rather than made under the running feed.
constexpr std::uint32_t kDataMutexWaitMs = 10000;

// Holds the data mutex, when one exists (only while a monitor is prepared), and the busy flag
// for the lifetime of a change of the list or of its cells.
class ListChange {
public:
    explicit ListChange(std::atomic<int>& busy) : lock_(kDataMutexName, kDataMutexWaitMs), busy_(busy) {
        busy_.store(1);
    }
    // The busy flag is cleared before the mutex goes.
    ~ListChange() { busy_.store(0); }
    ListChange(const ListChange&) = delete;
    ListChange& operator=(const ListChange&) = delete;
    bool Allowed() const { return !lock_.HasMutex() || lock_.Owns(); }

private:
    plat::MutexLock lock_;
    std::atomic<int>& busy_;
};

// The work area as the window services report it; without a desktop, the grid's own default.
RECT DesktopWorkArea() {
    RECT area{0, 0, 1600, 1200};
    plat::WindowServices* services = plat::GetWindowServices();
    RECT reported{};
    if (services && services->GetWorkArea(&reported)) area = reported;
    return area;
}

// Pairs in use; the packed count is copied, never bound to a reference.
int PairCount(const XYGroup& group) {
    const int n = group.numOfXYChan;
    return std::clamp(n, 0, XYGroup::kMaxChannels);
}

}  // namespace

void CDataFileManager::AppendRtXYBuffer(int group, int pair) {
    const XYGroup* xy = GetXYGroup(group);
    if (!xy || pair < 0 || pair >= PairCount(*xy)) return;
    const XYGroupChan& entry = xy->xChan[pair];
    const RECT area = DesktopWorkArea();
    CRtXYBuffer buffer;
    // The physical values of the whole raw frame, not the pair's display ranges.
    buffer.Setup(area.right, area.bottom, RawToValue(25000, entry.xCchannel),
                 RawToValue(-25000, entry.xCchannel), RawToValue(25000, entry.yCchannel),
                 RawToValue(-25000, entry.yCchannel), group, pair, &entry);
    rtXYBuffers.push_back(std::move(buffer));
}

void CDataFileManager::RemoveRtXYBuffers(int group, int pair) {
    // From the end, so that the buffers behind keep their order.
    for (int i = static_cast<int>(rtXYBuffers.size()) - 1; i >= 0; --i) {
        CRtXYBuffer& b = rtXYBuffers[i];
        if (b.group != group || (pair >= 0 && b.pair != pair)) continue;
        b.FreeCells();
        rtXYBuffers.erase(rtXYBuffers.begin() + i);
    }
}

void CDataFileManager::CreateRtXYBuffers() {
    if ((GetStateFlags() & kStateConditionOpen) == 0) return;
    ListChange change(rtXYBusy);
    if (!change.Allowed()) return;
    rtXYBuffers.clear();
    for (int g = 0, groups = GetXYGroupCount(); g < groups; ++g) {
        const XYGroup* xy = GetXYGroup(g);
        if (!xy) continue;
        for (int p = 0, pairs = PairCount(*xy); p < pairs; ++p) AppendRtXYBuffer(g, p);
    }
}

void CDataFileManager::DeleteRtXYBuffers() {
    ListChange change(rtXYBusy);
    if (!change.Allowed()) return;
    for (CRtXYBuffer& b : rtXYBuffers) b.FreeCells();
    rtXYBuffers.clear();
}

void CDataFileManager::FeedRtXYBuffers() {
    if ((GetStateFlags() & kStateConditionOpen) == 0 || rtXYBusy.load() != 0) return;
    for (CRtXYBuffer& b : rtXYBuffers) {
        const int kx = FindChanData(b.xCursor.channelId);
        const int ky = FindChanData(b.yCursor.channelId);
        if (kx < 0 || ky < 0) continue;
        const ChanData& x = *GetChanData(kx);
        const ChanData& y = *GetChanData(ky);
        if (IsWordRing(x) || IsWordRing(y)) continue;
        const DataFileHeader* hx = GetDataFileHeader(x.fileIndex);
        const DataFileHeader* hy = GetDataFileHeader(y.fileIndex);
        if (!hx || !hy) continue;
        PlotRtXYBuffer(&b, &b.xCursor, &b.yCursor, hx->frameSize, hy->frameSize);
    }
}

void CDataFileManager::PlotRtXYBuffer(CRtXYBuffer* buffer, MonitorReadCursor* x, MonitorReadCursor* y,
                                      int xFrame, int yFrame) {
    if (!buffer || !x || !y) return;
    const int nx = GetMonitorNewCount(x);
    const int ny = GetMonitorNewCount(y);
    if (nx <= 0 || ny <= 0) return;
    if (xFrame == yFrame) {
        // Only as many pairs as both channels have: a cursor must not pass its ring's write
        // position, or it would read samples of a whole ring ago from then on.
        for (int i = 0, n = std::min(nx, ny); i < n; ++i) {
            if (ReadMonitorSample(x) != 0 || ReadMonitorSample(y) != 0) return;
            buffer->MarkPoint(x->value, y->value);
        }
        return;
    }
    if (xFrame < 1 || yFrame < 1) return;  // a channel without frames has nothing to pair
    const int passes = std::min(nx / xFrame, ny / yFrame);
    if (passes <= 0) return;
    std::vector<float> xs(static_cast<std::size_t>(xFrame) + 1, 0.0f);
    std::vector<float> ys(static_cast<std::size_t>(yFrame) + 1, 0.0f);
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = 0; i < xFrame; ++i) {
            ReadMonitorSample(x);
            xs[i] = x->value;
        }
        for (int j = 0; j < yFrame; ++j) {
            ReadMonitorSample(y);
            ys[j] = y->value;
        }
        if (xFrame > yFrame) {
            for (int i = 0; i < xFrame; ++i)
                buffer->MarkPoint(xs[i], ys[static_cast<long long>(i) * yFrame / xFrame]);
        } else {
            for (int j = 0; j < yFrame; ++j)
                buffer->MarkPoint(xs[static_cast<long long>(j) * xFrame / yFrame], ys[j]);
        }
    }
}

CRtXYBuffer* CDataFileManager::FindRtXYBuffer(int group, int pair) {
    for (CRtXYBuffer& b : rtXYBuffers)
        if (b.group == group && b.pair == pair) return &b;
    return nullptr;
}

int CDataFileManager::CountRtXYBuffers(int group) {
    return static_cast<int>(std::count_if(rtXYBuffers.begin(), rtXYBuffers.end(),
                                          [group](const CRtXYBuffer& b) { return b.group == group; }));
}

void CDataFileManager::ResetRtXYGroup(int group) {
    ListChange change(rtXYBusy);
    if (!change.Allowed()) return;
    RemoveRtXYBuffers(group, -1);
    const XYGroup* xy = GetXYGroup(group);
    if (!xy) return;
    for (int p = 0, pairs = PairCount(*xy); p < pairs; ++p) AppendRtXYBuffer(group, p);
}

void CDataFileManager::ResetRtXYPair(int group, int pair) {
    if (pair < 0) return;  // a pair index of no pair; -1 would mean every pair of the group
    ListChange change(rtXYBusy);
    if (!change.Allowed()) return;
    RemoveRtXYBuffers(group, pair);
    AppendRtXYBuffer(group, pair);
}

void CDataFileManager::ClearRtXYGroup(int group) {
    ListChange change(rtXYBusy);
    if (!change.Allowed()) return;
    for (CRtXYBuffer& b : rtXYBuffers)
        if (b.group == group) b.Clear();
}

void CDataFileManager::ClearRtXYBuffers() {
    ListChange change(rtXYBusy);
    if (!change.Allowed()) return;
    for (CRtXYBuffer& b : rtXYBuffers) b.Clear();
}
