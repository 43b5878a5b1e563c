// Opening and saving test conditions and templates through the data manager.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "data/condition/amp_ids.h"
#include "data/util/error_codes.h"
#include "fake_app_services.h"
#include "fake_view_set.h"
#include "manager/lx_data_manager.h"
#include "platform/dir_search.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

using mvxtest::FakeViewSet;

// An LX condition with two measured channels (ch1, ch2) and one virtual channel (vc1).
void FillLxCondition(CLxDataManager& dm) {
    dm.SetStateFlags(kStateConditionOpen);
    LxMeasCond& lx = *dm.GetLxMeasCond();
    std::memcpy(lx.id, "MXC", 4);
    lx.hardware = 4;
    ReplaceLxModules(lx, nullptr, 1);
    lx.pModInfo[0].AmpID = kLxAmpDc100In;
    lx.pModInfo[0].numOfChannel = 2;
    ReplaceLxChannels(lx, nullptr, 2);
    for (int i = 0; i < 2; ++i) {
        lx.pMchanInfo[i].chanIndex = i + 1;
        lx.pMchanInfo[i].SlotNum = 0;
        std::snprintf(lx.pMchanInfo[i].name, sizeof lx.pMchanInfo[i].name, "CH-%d", i + 1);
    }
    AfterInfo& after = *dm.GetAfterInfo();
    ReplaceVirtualChannels(after, nullptr, 1);
    after.pVchanInfo[0].chanIndex = 0x10001;
    after.pVchanInfo[0].type = 1;
}

// Writes A.MXC (or the given name) into the folder through a data manager of its own.
std::string WriteCondition(const mvxtest::TempDir& dir, const char* name, FakeViewSet& views) {
    CLxDataManager writer;
    writer.SetViewSet(&views);
    writer.SetDataFolder(dir.path().c_str());
    FillLxCondition(writer);
    EXPECT_EQ(writer.SaveLxCondition(name), 0);
    return dir.File(name);
}

int CountFiles(const mvxtest::TempDir& dir) {
    plat::FileFinder finder;
    plat::FindData found;
    int files = 0;
    for (bool more = finder.FindFirst(dir.File("*"), found); more; more = finder.FindNext(found)) {
        if (!found.isFolder) ++files;
    }
    finder.Close();
    return files;
}

void PatchVersion(const std::string& path, const char* version) {
    std::string bytes = mvxtest::ReadBytes(path);
    char field[7] = {};
    std::memcpy(field, version, std::strlen(version));
    bytes.replace(4, 7, field, 7);
    mvxtest::WriteBytes(path, bytes);
}

TEST(ConditionOpen, ReadSetsNamesStateAndChannelList) {
    mvxtest::TempDir dir;
    FakeViewSet views;
    views.sectionBytes = "VIEWS";
    WriteCondition(dir, "A.MXT", views);

    CLxDataManager dm;
    dm.SetViewSet(&views);
    dm.SetDataFolder(dir.path().c_str());
    dm.SetHardware(9);
    ASSERT_EQ(dm.ReadCondition("A.MXT"), 0);
    EXPECT_EQ(dm.GetTestCodeString(), "A");
    EXPECT_EQ(dm.GetCondFileNameString(), "A.MXT");
    EXPECT_EQ(dm.GetCondFileExtString(), "MXT");
    EXPECT_EQ(dm.GetStateFlags(), kStateConditionOpen);
    EXPECT_EQ(dm.GetHardware(), 4);
    EXPECT_EQ(views.loadedBytes, "VIEWS");  // the section right behind the condition part
    EXPECT_EQ(views.lastVersion, "2.00a");
    // Measured channels first, then the virtual ones, each in array order.
    ASSERT_EQ(dm.GetChanInfoCount(), 3);
    EXPECT_EQ(+dm.GetChanInfo(0)->chanIndex, 1);
    EXPECT_EQ(+dm.GetChanInfo(1)->chanIndex, 2);
    EXPECT_EQ(+dm.GetChanInfo(2)->chanIndex, 0x10001);
    EXPECT_STREQ(dm.GetLxMeasCond()->pMchanInfo[1].name, "CH-2");

    // A folder in the name is ignored for the path but kept as the condition file name; a
    // second read rebuilds the channel list instead of adding to it.
    ASSERT_EQ(dm.ReadConditionString("x/A.MXT"), 0);
    EXPECT_EQ(dm.GetCondFileNameString(), "x/A.MXT");
    EXPECT_EQ(dm.GetChanInfoCount(), 3);
    EXPECT_EQ(dm.GetFileMeasCond(), dm.GetConditionFile()->GetOwnBlock());
    EXPECT_NE(dm.GetFileMeasCond(), nullptr);

    // Clear empties the data folder: the name is then the whole path.
    dm.Clear();
    ASSERT_EQ(dm.ReadCondition(dir.File("A.MXT").c_str()), 0);
    EXPECT_EQ(dm.GetTestCodeString(), "A");
}

TEST(ConditionOpen, FailuresStoreTheirCodeWithThePath) {
    mvxtest::TempDir dir;
    FakeViewSet writerViews;
    WriteCondition(dir, "GOOD.MXC", writerViews);
    WriteCondition(dir, "GOOD.MXT", writerViews);
    PatchVersion(WriteCondition(dir, "NEW.MXC", writerViews), "2.01");
    PatchVersion(WriteCondition(dir, "NEW.MXT", writerViews), "2.00b");

    struct Case {
        const char* name;
        bool linkViews;
        int loadResult;
        int code;
    };
    const Case cases[] = {
        {"MISSING.MXC", true, 0, kErrorConditionRead},
        {"MISSING.MXT", true, 0, kErrorTemplateRead},
        {"MISSING.mxt", true, 0, kErrorConditionRead},  // the template test counts case
        {"GOOD.MXC", false, 0, kErrorConditionRead},    // no view set linked
        {"GOOD.MXT", false, 0, kErrorTemplateRead},
        {"GOOD.MXC", true, -1, kErrorConditionRead},  // the views section cannot be read
        {"GOOD.MXT", true, -1, kErrorTemplateRead},
        {"NEW.MXC", true, 0, kErrorConditionVersion},
        {"NEW.MXT", true, 0, kErrorTemplateVersion},
    };
    for (const Case& c : cases) {
        FakeViewSet views;
        views.loadResult = c.loadResult;
        CLxDataManager dm;
        if (c.linkViews) dm.SetViewSet(&views);
        dm.SetDataFolder(dir.path().c_str());
        dm.SetHardware(3);
        dm.SetTestCode("OLD");
        dm.SetCondFileExt("MXC");
        dm.SetStateFlags(kStateConditionOpen | kStateDataOpen);
        dm.AddChanInfo(ChanInfo{});
        dm.AddDataFileName("OLD_0001_M000.MXD");
        EXPECT_EQ(dm.ReadCondition(c.name), -1) << c.name;
        EXPECT_EQ(dm.GetErrorCode(), c.code) << c.name;
        EXPECT_EQ(dm.GetErrorInfo()->detail, dir.File(c.name)) << c.name;
        EXPECT_EQ(dm.GetStateFlags(), 0) << c.name;
        EXPECT_TRUE(dm.GetTestCodeString().empty()) << c.name;
        EXPECT_TRUE(dm.GetCondFileNameString().empty()) << c.name;
        EXPECT_TRUE(dm.GetCondFileExtString().empty()) << c.name;
        // The folder, the hardware code and the other lists stay.
        EXPECT_EQ(dm.GetDataFolderString(), dir.path()) << c.name;
        EXPECT_EQ(dm.GetHardware(), 3) << c.name;
        EXPECT_EQ(dm.GetDataFileNameCount(), 1) << c.name;
        EXPECT_EQ(dm.GetChanInfoCount(), c.linkViews ? 0 : 1) << c.name;
    }
}

TEST(ConditionOpen, OlderVersionLeavesACopyNamedAfterIt) {
    mvxtest::TempDir dir;
    FakeViewSet views;
    views.sectionBytes = "VIEWS";
    const std::string path = WriteCondition(dir, "A.MXC", views);
    CLxDataManager dm;
    dm.SetViewSet(&views);
    dm.SetDataFolder(dir.path().c_str());

    ASSERT_EQ(dm.ReadCondition("A.MXC"), 0);  // the current version: no copy
    EXPECT_EQ(CountFiles(dir), 1);

    PatchVersion(path, "1.08g");
    ASSERT_EQ(dm.ReadCondition("A.MXC"), 0);
    EXPECT_EQ(mvxtest::ReadBytes(dir.File("A.MXC.108g")), mvxtest::ReadBytes(path));
    // Reading it again replaces that copy.
    std::string changed = mvxtest::ReadBytes(path);
    changed.back() ^= 0x55;  // inside the ignored views section
    mvxtest::WriteBytes(path, changed);
    ASSERT_EQ(dm.ReadCondition("A.MXC"), 0);
    EXPECT_EQ(mvxtest::ReadBytes(dir.File("A.MXC.108g")), changed);

    // A version text that would put the copy into another folder makes no copy.
    PatchVersion(path, "1/x.0");
    ASSERT_EQ(dm.ReadCondition("A.MXC"), 0);
    EXPECT_FALSE(plat::FileExists(dir.File("A.MXC.1/x0")));
}

TEST(ConditionOpen, AFailedOpenKeepsTheConditionThatWasOpen) {
    mvxtest::TempDir dir;
    FakeViewSet views;
    views.sectionBytes = "VIEWS";
    const std::string path = WriteCondition(dir, "A.MXC", views);
    const std::string bytes = mvxtest::ReadBytes(path);
    ASSERT_TRUE(mvxtest::WriteBytes(dir.File("B.MXC"), bytes.substr(0, bytes.size() / 2)));

    CLxDataManager dm;
    dm.SetViewSet(&views);
    dm.SetDataFolder(dir.path().c_str());
    dm.SetCondFileName("A.MXC");
    ASSERT_EQ(dm.OpenCondition(), 0);
    for (const char* name : {"B.MXC", "MISSING.MXC"}) {
        COpenRollback rollback(dm);
        dm.SetCondFileName(name);
        EXPECT_EQ(rollback.Finish(dm.OpenCondition()), -1) << name;
        EXPECT_EQ(dm.GetErrorCode(), kErrorConditionRead) << name;
        EXPECT_EQ(dm.GetErrorInfo()->detail, dir.File(name));
        EXPECT_EQ(dm.GetCondFileNameString(), "A.MXC");
        EXPECT_EQ(dm.GetTestCodeString(), "A");
        EXPECT_EQ(dm.GetCondFileExtString(), "MXC");
        EXPECT_EQ(dm.GetStateFlags(), kStateConditionOpen);
        EXPECT_EQ(dm.GetHardware(), 4);
        EXPECT_EQ(dm.GetChanInfoCount(), 3);
        EXPECT_EQ(+dm.GetLxMeasCond()->numOfMchannel, 2);
        EXPECT_STREQ(dm.GetLxMeasCond()->pMchanInfo[1].name, "CH-2");
        EXPECT_EQ(+dm.GetAfterInfo()->numOfVchannel, 1);
        EXPECT_EQ(dm.GetConditionFile()->GetVersionString(), "2.00a");
    }
    // Nothing changed: the save leaves the file as it was read.
    EXPECT_EQ(dm.SaveOpenConditionIfExists(), 0);
    EXPECT_EQ(mvxtest::ReadBytes(path), bytes);
}

// Two copies of the program on one folder, as two data managers: a save writes only what
// changed here, and asks before replacing what the other copy wrote.
TEST(ConditionSave, AFileTheOtherCopyChangedIsReplacedOnlyWhenTheUserAgrees) {
    mvxtest::TempDir dir;
    FakeViewSet viewsA;
    viewsA.sectionBytes = "VIEWS-1";
    const std::string path = WriteCondition(dir, "A.MXC", viewsA);
    FakeViewSet viewsB = viewsA;
    FakeAppServices servicesA;
    FakeAppServices servicesB;
    CLxDataManager copyA;
    CLxDataManager copyB;
    for (auto [dm, views, services] :
         {std::tuple{&copyA, &viewsA, &servicesA}, {&copyB, &viewsB, &servicesB}}) {
        dm->SetViewSet(views);
        dm->SetAppServices(services);
        dm->SetDataFolder(dir.path().c_str());
        dm->SetCondFileName("A.MXC");
        ASSERT_EQ(dm->OpenCondition(), 0);
    }
    auto onDisk = [&] { return mvxtest::ReadBytes(path); };

    // B adds a view and saves: the file is as B read it, so nobody is asked.
    viewsB.sectionBytes = "VIEWS-B";
    ASSERT_EQ(copyB.SaveOpenCondition(), 0);
    EXPECT_NE(onDisk().find("VIEWS-B"), std::string::npos);
    // A changed nothing: its save (at exit, say) leaves B's file.
    EXPECT_EQ(copyA.SaveOpenConditionIfExists(), 0);
    EXPECT_NE(onDisk().find("VIEWS-B"), std::string::npos);
    EXPECT_TRUE(servicesA.askedToReplace.empty());

    // A changed its views too: it asks; No keeps B's file and says nothing was written.
    viewsA.sectionBytes = "VIEWS-A";
    EXPECT_EQ(copyA.SaveOpenConditionIfExists(), kSaveKeptDiskFile);
    EXPECT_EQ(copyA.SaveOpenLxCondition(), kSaveKeptDiskFile);
    EXPECT_EQ(copyA.GetErrorCode(), kErrorNone);
    EXPECT_NE(onDisk().find("VIEWS-B"), std::string::npos);
    EXPECT_EQ(servicesA.askedToReplace, (std::vector<std::string>{path, path}));
    // Yes replaces it; after that A's own file needs no question.
    servicesA.replaceChangedFile = true;
    EXPECT_EQ(copyA.SaveOpenCondition(), 0);
    EXPECT_NE(onDisk().find("VIEWS-A"), std::string::npos);
    viewsA.sectionBytes = "VIEWS-A2";
    EXPECT_EQ(copyA.SaveOpenCondition(), 0);
    EXPECT_NE(onDisk().find("VIEWS-A2"), std::string::npos);
    EXPECT_EQ(servicesA.askedToReplace.size(), 3u);

    // Without a user to ask, B keeps the file A wrote.
    copyB.SetAppServices(nullptr);
    viewsB.sectionBytes = "VIEWS-B2";
    EXPECT_EQ(copyB.SaveOpenCondition(), kSaveKeptDiskFile);
    EXPECT_NE(onDisk().find("VIEWS-A2"), std::string::npos);
}

TEST(ConditionSave, FailedWriteKeepsTheEarlierFile) {
    mvxtest::TempDir dir;
    FakeViewSet views;
    views.sectionBytes = "FIRST";
    const std::string path = WriteCondition(dir, "A.MXC", views);
    const std::string before = mvxtest::ReadBytes(path);

    CLxDataManager dm;
    dm.SetViewSet(&views);
    dm.SetDataFolder(dir.path().c_str());
    ASSERT_EQ(dm.ReadCondition("A.MXC"), 0);
    dm.ClearError();
    views.sectionBytes = "SECOND";
    views.saveResult = -1;  // the views section fails after the condition part was written
    EXPECT_EQ(dm.SaveOpenCondition(), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorConditionWrite);
    EXPECT_EQ(dm.GetErrorInfo()->detail, path);
    EXPECT_EQ(dm.SaveOpenLxCondition(), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorConditionWrite);
    EXPECT_EQ(mvxtest::ReadBytes(path), before);
    EXPECT_EQ(CountFiles(dir), 1);  // no temporary file is left behind

    // A template that cannot be created at all.
    EXPECT_EQ(dm.SaveConditionAs(dir.File("no/such/folder/B.MXT").c_str()), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorTemplateWrite);
    EXPECT_EQ(dm.GetErrorInfo()->detail, dir.File("no/such/folder/B.MXT"));

    // The names, the kind text and the state do not change with a save.
    EXPECT_EQ(dm.GetCondFileNameString(), "A.MXC");
    EXPECT_EQ(dm.GetStateFlags(), kStateConditionOpen);
}

TEST(ConditionSave, SavesWriteTheConditionAndReadBack) {
    mvxtest::TempDir dir;
    FakeViewSet views;
    views.sectionBytes = "V";
    const std::string path = WriteCondition(dir, "A.MXC", views);
    CLxDataManager dm;
    dm.SetViewSet(&views);
    dm.SetDataFolder(dir.path().c_str());
    ASSERT_EQ(dm.ReadCondition("A.MXC"), 0);

    // After the file was deleted: "if exists" refuses and creates nothing, the plain save
    // creates it again.
    ASSERT_TRUE(plat::DeleteFile(path));
    EXPECT_EQ(dm.SaveOpenConditionIfExists(), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorConditionWrite);
    EXPECT_EQ(dm.SaveOpenLxConditionIfExists(), -1);
    EXPECT_FALSE(plat::FileExists(path));
    ASSERT_EQ(dm.SaveOpenCondition(), 0);
    EXPECT_EQ(mvxtest::ReadBytes(path).compare(4, 6, std::string("2.00a\0", 6)), 0);
    EXPECT_EQ(dm.SaveOpenConditionIfExists(), 0);
    EXPECT_EQ(dm.SaveOpenLxConditionIfExists(), 0);

    // Both kinds of save read back with the same channels.
    for (const char* name : {"B.MXC", "C.MXC"}) {
        if (std::string(name) == "B.MXC")
            ASSERT_EQ(dm.SaveCondition(name), 0);
        else
            ASSERT_EQ(dm.SaveLxConditionString(name), 0);
        CLxDataManager reader;
        reader.SetViewSet(&views);
        reader.SetDataFolder(dir.path().c_str());
        ASSERT_EQ(reader.ReadCondition(name), 0) << name;
        ASSERT_EQ(reader.GetChanInfoCount(), 3) << name;
        EXPECT_EQ(+reader.GetChanInfo(1)->chanIndex, 2) << name;
        EXPECT_EQ(views.loadedBytes, "V");
    }

    // Read-only: the saves succeed and write nothing.
    dm.SetReadOnly(1);
    EXPECT_EQ(dm.SaveLxCondition("D.MXC"), 0);
    EXPECT_EQ(dm.SaveConditionAsString(dir.File("E.MXC")), 0);
    EXPECT_FALSE(plat::FileExists(dir.File("D.MXC")));
    EXPECT_FALSE(plat::FileExists(dir.File("E.MXC")));
    dm.SetViewSet(nullptr);
    EXPECT_EQ(dm.SaveLxCondition("D.MXT"), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorTemplateWrite);
}

}  // namespace
