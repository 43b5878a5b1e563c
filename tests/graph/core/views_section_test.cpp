// The views section behind the condition part: byte-identical round trips, views left out,
// the tracking views added to older files, and the refusal of short or corrupt sections,
// directly and through the data manager's condition files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graph/core/graph_settings_blocks.h"
#include "graph/core/multi_view.h"
#include "graph/core/view_set.h"
#include "manager/lx_data_manager.h"
#include "manager/view_types.h"
#include "platform/dir_search.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

// The section opens with a block of this size whose first four bytes are the view count. The tests
// read the count back from there, and every expected file size starts from it.
constexpr std::size_t kHeader = 132;
constexpr std::size_t kRecord = sizeof(ViewRecord);

// Writes the set to a file and hands back the file's bytes. Each call reuses the same file name in
// the folder, so callers compare the returned strings, not the files. The code from SaveViews is
// passed on only when a result pointer is given.
std::string SaveSection(CViewSet& set, const mvxtest::TempDir& dir, int* result = nullptr) {
    const std::string path = dir.File("views.bin");
    plat::File file;
    EXPECT_TRUE(file.Open(path, "wb"));
    const int r = set.SaveViews(&file);
    if (result) *result = r;
    // Closed before the bytes are read back, so that no buffered output is missing from them.
    file.Close();
    return mvxtest::ReadBytes(path);
}

// Puts the given bytes in a file of their own and returns what LoadViews makes of them, so a test
// can feed in sections that SaveViews would not write.
int LoadSection(CViewSet& set, const mvxtest::TempDir& dir, const std::string& bytes,
                const char* version = "2.00a") {
    const std::string path = dir.File("load.bin");
    mvxtest::WriteBytes(path, bytes);
    plat::File file;
    EXPECT_TRUE(file.Open(path, "rb"));
    return set.LoadViews(&file, version);
}

// The span is the view's live settings block: a byte written through it is saved with the view.
// The cast goes sideways to another base class and gives null for a view without such blocks, so
// call it only for views that have one.
std::span<BYTE> Settings(CViewGraph* view) {
    return dynamic_cast<CGraphSettingsBlocks*>(view)->GetSettingsRecord();
}
std::span<BYTE> Settings(CGraph2D* pane) {
    return dynamic_cast<CGraphSettingsBlocks*>(pane)->GetSettingsRecord();
}

// The count is signed so that a test can ask for a negative one; the rest of the header stays
// zero.
std::string Header(std::int32_t count) {
    std::string bytes(kHeader, '\0');
    std::memcpy(bytes.data(), &count, 4);
    return bytes;
}

// The record goes to the file as it lies in memory. The explicit length keeps the zero bytes,
// where a plain C string would stop at the first.
std::string Record(const ViewRecord& record) {
    return std::string(reinterpret_cast<const char*>(&record), kRecord);
}

// The pane count and the listed types are independent on purpose: a record may claim 37 panes and
// list none. The list is copied without a bounds check, so it must fit the paneType array.
ViewRecord MultiRecord(int paneCount, std::initializer_list<int> types) {
    ViewRecord record = MakeViewRecord("ﾏﾙﾁ", kViewMulti, 3, 0x43);
    record.paneCount = paneCount;
    int i = 0;
    for (int t : types) record.paneType[i++] = t;
    return record;
}

TEST(ViewsSection, SaveThenLoadIsByteIdentical) {
    mvxtest::TempDir dir;
    CViewSet set;
    set.CreateDefaultViews();
    Settings(set.GetView(0))[7] = 0x11;     // main T-Y block
    Settings(set.GetView(5))[2032] = 0x22;  // tracking block's last byte
    auto* multi = dynamic_cast<CMultiView*>(set.GetView(6));
    Settings(multi->GetPane(2))[1820] = 0x33;
    multi->SetPaneLayout(6);  // same count, another layout
    const std::string first = SaveSection(set, dir);
    // The header and seven records, then the settings blocks: 534 for the main T-Y view, 1024 for
    // the bar graph, 1821 for the FFT-3D view, 2033 for each of the three tracking views, and the
    // multi view's four panes with 534 and three times 1821. The blocks alone come to 15475 bytes.
    const std::size_t expected = kHeader + 7 * kRecord + 534 + 1024 + 1821 + 3 * 2033 + 534 + 3 * 1821;
    ASSERT_EQ(first.size(), expected);
    std::int32_t count = 0;
    std::memcpy(&count, first.data(), 4);
    EXPECT_EQ(count, 7);

    CViewSet reread;
    ASSERT_EQ(LoadSection(reread, dir, first), 0);
    ASSERT_EQ(reread.GetViewCount(), 7);
    EXPECT_EQ(Settings(reread.GetView(5))[2032], 0x22);
    // The layout was set on the multi view and is read from its last pane, so it must have reached
    // the panes and come back with them.
    EXPECT_EQ(dynamic_cast<CMultiView*>(reread.GetView(6))->GetPane(3)->GetPaneLayout(), 6);
    // Saving once more compares every byte, including the marks at 7 and 1820 that are not looked
    // at one by one.
    EXPECT_EQ(SaveSection(reread, dir), first);
}

TEST(ViewsSection, ViewsFlaggedNotSavedAreLeftOut) {
    mvxtest::TempDir dir;
    CViewSet set;
    set.CreateDefaultViews();
    // The flag is added to those already set, so nothing else about the view changes.
    set.GetView(1)->SetFlags(set.GetView(1)->GetFlags() | kViewFlagNotSaved);
    const std::string bytes = SaveSection(set, dir);
    std::int32_t count = 0;
    std::memcpy(&count, bytes.data(), 4);
    EXPECT_EQ(count, 6);
    // Against the full set one record and the bar graph's 1024 bytes are gone, and the header
    // counts only the views written.
    EXPECT_EQ(bytes.size(), kHeader + 6 * kRecord + 534 + 1821 + 3 * 2033 + 534 + 3 * 1821);
    CViewSet reread;
    ASSERT_EQ(LoadSection(reread, dir, bytes), 0);
    // Loading does not bring the bar graph back: -1 means no such view was found.
    EXPECT_EQ(reread.FindView(kViewBarGraph, nullptr, 0), -1);
}

TEST(ViewsSection, OlderFilesGetTheTrackingViewsBeforeTheirMultiView) {
    mvxtest::TempDir dir;
    std::string bytes = Header(4);
    // Each block is filled with its own value, so a block read from the wrong place would show in
    // the bytes checked below.
    bytes += Record(MakeViewRecord("ﾒｲﾝTY", kViewMainTy, 0, 0x63)) + std::string(534, '\1');
    bytes += Record(MakeViewRecord("ﾊﾞｰｸﾞﾗﾌ", kViewBarGraph, 0, 0x63)) + std::string(1024, '\2');
    bytes += Record(MakeViewRecord("FFT-3D", kViewFft3D, 0, 0x63)) + std::string(1821, '\3');
    bytes += Record(MultiRecord(1, {kAnalysisTy})) + std::string(534, '\4');
    CViewSet set;
    ASSERT_EQ(LoadSection(set, dir, bytes), 0);
    ASSERT_EQ(set.GetViewCount(), 7);
    // The file's views keep their order, 0, 1, 2 and then 3 for the multi view; the three tracking
    // types 4, 5 and 6 go in before it, making seven out of four.
    const int types[] = {0, 1, 2, 4, 5, 6, 3};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(set.GetView(i)->GetViewType(), types[i]);
    EXPECT_EQ(set.GetView(3)->GetFlags(), 0x63);
    EXPECT_EQ(Settings(set.GetView(3))[0], 0);  // defaults, nothing read for them
    auto* multi = dynamic_cast<CMultiView*>(set.GetView(6));
    ASSERT_EQ(multi->CountPanes(), 1);
    // The last of the pane's 534 bytes still holds the file's 4, so the added views took no bytes
    // from the section.
    EXPECT_EQ(Settings(multi->GetPane(0))[533], 4);
}

TEST(ViewsSection, EmptyShortAndCorruptSections) {
    mvxtest::TempDir dir;
    CViewSet set;
    EXPECT_EQ(LoadSection(set, dir, Header(0)), 0);
    EXPECT_EQ(set.GetViewCount(), 0);
    // A negative count is treated like zero: no error, and an empty set.
    EXPECT_EQ(LoadSection(set, dir, Header(-3)), 0);
    EXPECT_EQ(set.GetViewCount(), 0);

    const std::string oneTy =
        Header(1) + Record(MakeViewRecord("x", kViewMainTy, 0, 0)) + std::string(534, '\0');
    // Each entry breaks one thing in an otherwise well-formed section. In the third the first view
    // is complete, so the failure comes only after one view could be read.
    const std::string failing[] = {
        std::string(100, '\0'),                             // short header
        oneTy.substr(0, oneTy.size() - 1),                  // short settings block
        Header(2) + oneTy.substr(kHeader),                  // a second entry missing
        Header(1) + Record(MultiRecord(37, {})),            // more panes than a record holds
        Header(1) + Record(MultiRecord(-1, {})),            // a negative pane count
        Header(1) + Record(MultiRecord(1, {12})),           // a pane type nothing creates
        Header(1) + Record(MakeViewRecord("x", 99, 0, 0)),  // a view type nothing creates
    };
    for (const std::string& bytes : failing) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(LoadSection(set, dir, bytes), -1);
        // The same set goes through all the cases, so a failed load must replace whatever was
        // there, never keep a partly read list.
        EXPECT_EQ(set.GetViewCount(), 7);  // the default views
        EXPECT_EQ(set.GetView(0)->GetViewType(), kViewMainTy);
    }

    // A multi view without panes is no error; a name is cut at byte 60.
    ViewRecord named = MultiRecord(0, {});
    std::memset(named.name, 'N', sizeof named.name);
    ASSERT_EQ(LoadSection(set, dir, Header(1) + Record(named)), 0);
    ASSERT_EQ(set.GetViewCount(), 4);  // the tracking views first
    EXPECT_EQ(dynamic_cast<CMultiView*>(set.GetView(3))->CountPanes(), 0);
    char name[kViewNameSize];
    EXPECT_EQ(std::string(set.GetView(3)->GetName(name)), std::string(60, 'N'));
}

TEST(ViewsSection, RenewViewsBuildsDefaultsWithoutReading) {
    mvxtest::TempDir dir;
    CViewSet set;
    set.SetRenewViews();
    // Three bytes cannot hold the header and would give -1 in a normal load; the 0 shows that the
    // file is not read at all.
    EXPECT_EQ(LoadSection(set, dir, std::string(3, '\0')), 0);
    EXPECT_EQ(set.GetViewCount(), 7);
}

// The data manager's condition files carry the views section.
void FillLxCondition(CLxDataManager& dm) {
    dm.SetStateFlags(kStateConditionOpen);
    LxMeasCond& lx = *dm.GetLxMeasCond();
    std::memcpy(lx.id, "MXC", 4);
    lx.hardware = 4;
    lx.numOfModule = 1;
    // The counts and the array lengths have to agree: one module and one channel, each in an array
    // of one.
    lx.pModInfo = new LxModInfo[1];
    lx.pModInfo[0].AmpID = 24;
    lx.pModInfo[0].numOfChannel = 1;
    lx.numOfMchannel = 1;
    lx.pMchanInfo = new LxChanInfo[1];
    lx.pMchanInfo[0].chanIndex = 1;
    lx.pMchanInfo[0].SlotNum = 0;
    std::snprintf(lx.pMchanInfo[0].name, sizeof lx.pMchanInfo[0].name, "CH-1");
}

// Stands for a view whose settings cannot be written: SaveSettings reports -1 without touching the
// file.
class FailingView : public CViewGraph {
public:
    FailingView(const char* name, BYTE flags, CWnd* host)
        : CViewGraph(name, 20, kFamilyNone, 0, flags, host) {}
    int SaveSettings(plat::File*) override { return -1; }
};
CViewGraph* CreateFailingView(const char* name, BYTE flags, CWnd* host) {
    return new FailingView(name, flags, host);
}

int CountFiles(const mvxtest::TempDir& dir) {
    plat::FileFinder finder;
    plat::FindData found;
    int files = 0;
    for (bool more = finder.FindFirst(dir.File("*"), found); more; more = finder.FindNext(found))
        files += !found.isFolder;
    finder.Close();
    return files;
}

TEST(ViewsSection, ConditionFilesKeepTheirViews) {
    mvxtest::TempDir dir;
    CViewSet views;
    views.CreateDefaultViews();
    views.CopyView(6, "ﾏﾙﾁ2");
    // Changes a pane of the copy, so that the reread set cannot match by merely holding default
    // views.
    dynamic_cast<CMultiView*>(views.GetView(7))->ChangePaneType(kAnalysisAutoCorrelation, 1);
    {
        CLxDataManager writer;
        writer.SetViewSet(&views);
        writer.SetDataFolder(dir.path().c_str());
        FillLxCondition(writer);
        ASSERT_EQ(writer.SaveLxCondition("A.MXC"), 0);
    }
    CViewSet reread;
    CLxDataManager reader;
    reader.SetViewSet(&reread);
    reader.SetDataFolder(dir.path().c_str());
    ASSERT_EQ(reader.ReadCondition("A.MXC"), 0)
        << reader.GetErrorCode() << " views " << reread.GetViewCount();
    ASSERT_EQ(reread.GetViewCount(), 8);
    EXPECT_EQ(reread.GetPaneAnalysisType(7, 1), kAnalysisAutoCorrelation);
    EXPECT_EQ(SaveSection(reread, dir), SaveSection(views, dir));

    // A view whose settings cannot be written fails the save, and no file is left half-written.
    mvxtest::TempDir other;
    // The type number 20 is the one FailingView passes to its base class; the entry ties it to the
    // function that creates such views.
    ASSERT_EQ(views.GetViewKinds().Add(ViewKindEntry{20, "failing", CreateFailingView, nullptr}), 0);
    views.AddView(std::unique_ptr<CViewGraph>(CreateFailingView("bad", 0, nullptr)));
    CLxDataManager writer;
    writer.SetViewSet(&views);
    writer.SetDataFolder(other.path().c_str());
    FillLxCondition(writer);
    EXPECT_EQ(writer.SaveLxCondition("B.MXC"), -1);
    // The folder is new and used for this save alone, so any file counted here would be left over
    // from it.
    EXPECT_EQ(CountFiles(other), 0);
}

}  // namespace
