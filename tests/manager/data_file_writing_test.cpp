#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data_file_fixture.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

using mvxtest::Ch;
using mvxtest::OpenProbe;

DataFileHeader ReadBack(const std::string& path, std::string* rows = nullptr) {
    CDataFile file;
    DataFileHeader header;
    EXPECT_NE(file.Open(path.c_str(), "rb"), nullptr) << path;
    EXPECT_EQ(file.ReadHeader(header), 0) << path;
    if (rows != nullptr) {
        rows->assign(static_cast<std::size_t>(header.RowSize() * header.dataCount), '\0');
        file.ReadData(rows->data(), static_cast<std::int64_t>(rows->size()));
    }
    file.Close();
    return header;
}

std::int16_t CountAt(const std::string& rows, std::size_t row) {
    std::int16_t count;
    std::memcpy(&count, rows.data() + row * 2, 2);
    return count;
}

struct WritingTest : ::testing::Test {
    mvxtest::TempDir dir;
    OpenProbe dm;

    // 10000 rows at 1000 per second, frames of 10, count = row number; opened with its blocks.
    void OpenTenSeconds() {
        dm.measured = {mvxtest::MakeChanInfo(Ch(1))};
        dm.SetDataFolder(dir.path().c_str());
        DataFileHeader header = mvxtest::MakeDataHeader(0, 3, 0, 1000.0, 10, {{Ch(1)}}, 10000);
        std::string rows;
        for (int r = 0; r < 10000; ++r) {
            const std::int16_t count = static_cast<std::int16_t>(r);
            rows.append(reinterpret_cast<const char*>(&count), 2);
        }
        mvxtest::WriteDataFile(dir.File("TEST_0003_M000.MXD"), header, rows);
        dm.SetKeepBlockBuffers(1);
        ASSERT_EQ(dm.OpenDataFile("TEST_0003_M000.MXD"), 0);
    }
};

TEST_F(WritingTest, SplitCutsFromPreTimeBeforeTheTriggerToPostTimeAfterTheStop) {
    OpenTenSeconds();
    dm.timeText = "23:59:58";
    ASSERT_TRUE(plat::CreateFolder(dir.File("cut").c_str()));
    struct Case {
        const char* what;
        double triggerTime, stopTime;
        int preTime, postTime;
        int first, last, triggerPosition, postTriggerFrames;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {"the worked example", 4503, 5004, 1000, 2000, 3500, 7000, 100, 200, "2026/12/16", "00:00:01"},
        {"an earlier trigger", 2003, 5004, 1000, 2000, 1000, 7000, 100, 200, "2026/12/15", "23:59:59"},
        {"a range split", 2000, 3000, 0, 0, 2000, 3000, 0, 0, "2026/12/16", "00:00:00"},
        {"clamped to the data", 500, 9800, 1000, 2000, 0, 9990, 50, 19, "2026/12/15", "23:59:58"},
        {"trigger before the cut", 4503, 5004, -500, 0, 5000, 5000, -1, 0, "2026/12/16", "00:00:03"},
    };
    int triggerNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(dm.SplitDataFiles(dir.File("cut").c_str(), "CUT", triggerNumber, c.triggerTime, c.stopTime,
                                    c.preTime, c.postTime),
                  0);
        char name[32];
        std::snprintf(name, sizeof name, "cut/CUT_%04d_M000.MXD", triggerNumber++);
        std::string rows;
        const DataFileHeader cut = ReadBack(dir.File(name), &rows);
        EXPECT_EQ(cut.dataCount, c.last - c.first + 1);
        EXPECT_EQ(cut.triggerPosition, c.triggerPosition);
        EXPECT_EQ(cut.postTriggerFrames, c.postTriggerFrames);
        EXPECT_EQ(cut.triggerNumber, triggerNumber - 1);
        EXPECT_STREQ(cut.date, c.date);
        EXPECT_STREQ(cut.time, c.time);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.last - c.first + 1) * 2);
        EXPECT_EQ(CountAt(rows, 0), c.first);
        EXPECT_EQ(CountAt(rows, rows.size() / 2 - 1), c.last);
    }
    // A cut onto a file that is there already is refused, naming it, and the file stays.
    const std::string first = mvxtest::ReadBytes(dir.File("cut/CUT_0000_M000.MXD"));
    EXPECT_EQ(dm.SplitDataFiles(dir.File("cut").c_str(), "CUT", 0, 2000, 3000, 0, 0), -1);
    EXPECT_EQ(ComposeErrorMessage(*dm.GetErrorInfo()),
              "データファイルが既に存在します\n[ " + dir.File("cut/CUT_0000_M000.MXD") + " ]");
    EXPECT_EQ(mvxtest::ReadBytes(dir.File("cut/CUT_0000_M000.MXD")), first);
    // The open entry is not changed by cutting it.
    EXPECT_EQ(dm.GetDataFileHeader(0)->dataCount, 10000);
    EXPECT_EQ(dm.GetDataFileHeader(0)->triggerNumber, 3);
}

TEST_F(WritingTest, EntriesThatCannotBeWrittenFailWithTheirPath) {
    OpenTenSeconds();
    DataFileHeader& entry = *dm.GetDataFileHeader(0);
    // No block: the rows are not there to write.
    dm.FreeBlockBuffers();
    EXPECT_EQ(dm.SaveDataFile(0), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorDataFileWrite);
    EXPECT_EQ(dm.GetErrorInfo()->detail, dir.File("TEST_0003_M000.MXD"));
    EXPECT_EQ(dm.SplitDataFile(dir.path().c_str(), "CUT", 0, 0, 0, 100, 0, 0), -1);
    EXPECT_EQ(dm.GetErrorInfo()->detail, dir.File("CUT_0000_M000.MXD"));
    EXPECT_FALSE(plat::FileExists(dir.File("CUT_0000_M000.MXD").c_str()));

    // A frame size below 1 would be divided by.
    ASSERT_EQ(dm.OpenDataFile("TEST_0003_M000.MXD"), 0);
    dm.GetDataFileHeader(0)->frameSize = 0;
    EXPECT_EQ(dm.SplitDataFile(dir.path().c_str(), "CUT", 0, 0, 0, 100, 0, 0), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorDataFileWrite);
    EXPECT_EQ(dm.SaveDataFile(0), -1);
    EXPECT_EQ(dm.UpdateDataFileHeader(0), -1);
    (void)entry;

    // A folder that does not exist: nothing is written, the error names the path.
    dm.GetDataFileHeader(0)->frameSize = 10;
    EXPECT_EQ(dm.SplitDataFiles(dir.File("missing").c_str(), "CUT", 0, 0, 100, 0, 0), -1);
    EXPECT_EQ(dm.GetErrorInfo()->detail, dir.File("missing/CUT_0000_M000.MXD"));
    EXPECT_EQ(dm.SaveDataFile(5), -1);

    // A cut whose path would not fit 260 bytes names the whole path it would have had.
    const std::string deep = dir.path() + "/" + std::string(250 - dir.path().size(), 'd');
    char path[MAX_PATH];
    EXPECT_FALSE(dm.SplitFilePath(path, deep.c_str(), "CUT", 0, 0));
    EXPECT_STREQ(path, "");
    EXPECT_EQ(dm.SplitDataFiles(deep.c_str(), "CUT", 0, 0, 100, 0, 0), -1);
    EXPECT_EQ(ComposeErrorMessage(*dm.GetErrorInfo()),
              "データファイルの書込みに失敗しました\n[ " + deep + "/CUT_0000_M000.MXD ]");
}

TEST_F(WritingTest, SaveWritesTheWholeEntryAndUpdateOnlyItsHeader) {
    OpenTenSeconds();
    DataFileHeader& entry = *dm.GetDataFileHeader(0);
    const std::int16_t changed = -1234;
    std::memcpy(entry.pData.get(), &changed, 2);
    entry.triggerPosition = 77;
    ASSERT_EQ(dm.SaveDataFiles(), 0);
    std::string rows;
    DataFileHeader saved = ReadBack(dir.File("TEST_0003_M000.MXD"), &rows);
    EXPECT_EQ(saved.dataCount, 10000);
    EXPECT_EQ(saved.triggerPosition, 77);
    EXPECT_EQ(CountAt(rows, 0), -1234);
    EXPECT_EQ(CountAt(rows, 9999), 9999);

    // In place: the header changes, the rows on disk stay what they were.
    entry.postTriggerFrames = 5;
    std::memcpy(entry.pData.get(), "\0\0", 2);
    ASSERT_EQ(dm.UpdateDataFileHeaders(), 0);
    saved = ReadBack(dir.File("TEST_0003_M000.MXD"), &rows);
    EXPECT_EQ(saved.postTriggerFrames, 5);
    EXPECT_EQ(CountAt(rows, 0), -1234);

    // "r+b" creates nothing.
    plat::DeleteFile(dir.File("TEST_0003_M000.MXD").c_str());
    EXPECT_EQ(dm.UpdateDataFileHeader(0), -1);
    EXPECT_EQ(dm.GetErrorCode(), kErrorDataFileWrite);
    EXPECT_FALSE(plat::FileExists(dir.File("TEST_0003_M000.MXD").c_str()));
}

}  // namespace
