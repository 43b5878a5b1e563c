// The file work of the DOVErad import and export commands: choosing or building the condition,
// numbering the imported files, and exporting pairs of files that appear only when complete.
#include "manager/dove_transfer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/util/error_codes.h"
#include "fake_view_set.h"
#include "manager/dove_exporter.h"
#include "manager/lx_data_manager.h"
#include "platform/file.h"
#include "recorder/lx01.h"
#include "support/temp_dir.h"

namespace {

// The string is cut at the NUL that ends the header, so the files written from it hold only the
// text.
std::string SimulatorHeader() {
    CLX01 recorder;
    std::string text(static_cast<std::size_t>(recorder.GetHeaderSize()) + 1, '\0');
    recorder.GetHeader(text.data(), static_cast<std::int32_t>(text.size()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Stands in for the progress dialog: it records error rows and the paths asked about, and gives
// the same answer to each replace question. The counts and lists are not reset between runs, so a
// test that uses one object twice sees the sums.
struct Progress : CDoveBatchProgress {
    void AddError(int number, const std::string& name, const ErrorInfo& error) override {
        errors.push_back({number, name, error.code});
    }
    // Returns false, meaning stop, on the call whose number equals stopAt. With stopAt = 1 that is
    // the first call. With -1 it does not happen, since steps only counts up from 0.
    bool StepIt() override { return ++steps != stopAt; }
    bool ConfirmReplace(const std::string& path) override {
        asked.push_back(path);
        return replace;
    }
    struct Row {
        int number;
        std::string name;
        int code;
    };
    std::vector<Row> errors;
    std::vector<std::string> asked;
    int steps = 0;
    int stopAt = -1;
    bool replace = false;
};

class DoveTransfer : public ::testing::Test {
protected:
    // No data folder is set here. The imported files appear beside the condition file, so the
    // folder comes from the path given to PrepareDoveImportCondition.
    void SetUp() override {
        dm.SetViewSet(&views);
        for (const char* name : {"a.hdr", "b.hdr", "c.hdr"}) {
            ASSERT_TRUE(mvxtest::WriteBytes(source.File(name), SimulatorHeader()));
            // std::string(name, 1) takes the first letter, so a.hdr gets a.DAT. The 160 bytes are
            // 10 frames of 8 channels.
            ASSERT_TRUE(
                mvxtest::WriteBytes(source.File(std::string(name, 1) + ".DAT"), std::string(160, '\x01')));
        }
    }
    // The file name also supplies the test code, T5, which begins the names of the imported data
    // files.
    std::string Condition() { return target.File("sub/T5.MXC"); }

    mvxtest::TempDir source, target;
    mvxtest::FakeViewSet views;
    CLxDataManager dm;
    Progress progress;
};

TEST_F(DoveTransfer, NewConditionFromAHeaderAndFilesNumberedInNameOrder) {
    int trigger = -1;
    ErrorInfo error;
    // The condition file does not exist yet, so it is built from the header and saved. Numbering
    // then starts at 0.
    ASSERT_EQ(PrepareDoveImportCondition(dm, Condition(), source.File("a.hdr"), &trigger, error), 0)
        << error.code;
    EXPECT_EQ(trigger, 0);
    EXPECT_TRUE(plat::FileExists(Condition()));
    EXPECT_EQ(dm.GetTestCodeString(), "T5");

    // The second header has no samples: it fails and still uses up trigger 1.
    ASSERT_TRUE(plat::DeleteFile(source.File("b.DAT")));
    const DoveImportOutcome outcome = ImportDoveFiles(
        dm, {source.File("c.hdr"), source.File("b.hdr"), source.File("a.hdr")}, trigger, progress);
    EXPECT_FALSE(outcome.stopped);
    // Three files were tried from trigger 0, so the next number is 3 even though b.hdr failed.
    EXPECT_EQ(outcome.nextTrigger, 3);
    EXPECT_EQ(outcome.firstFile, "T5_0000_M000.MXD");
    ASSERT_EQ(progress.errors.size(), 1u);
    // Error rows count files from 1, so b.hdr with trigger 1 is number 2.
    EXPECT_EQ(progress.errors[0].number, 2);
    EXPECT_EQ(progress.errors[0].name, source.File("b.hdr"));
    EXPECT_EQ(progress.errors[0].code, kErrorDoveRead);
    EXPECT_TRUE(plat::FileExists(target.File("sub/T5_0000_M000.MXD")));
    EXPECT_FALSE(plat::FileExists(target.File("sub/T5_0001_M000.MXD")));
    EXPECT_TRUE(plat::FileExists(target.File("sub/T5_0002_M000.MXD")));

    // The existing condition is opened again and the numbering continues.
    CLxDataManager again;
    again.SetViewSet(&views);
    // With an existing condition the header path may be empty. The next trigger follows the
    // highest file, 2, and the gap at 1 is not filled.
    ASSERT_EQ(PrepareDoveImportCondition(again, Condition(), "", &trigger, error), 0);
    EXPECT_EQ(trigger, 3);
}

TEST_F(DoveTransfer, StoppingAndTheTriggerLimit) {
    int trigger = -1;
    ErrorInfo error;
    ASSERT_EQ(PrepareDoveImportCondition(dm, Condition(), source.File("a.hdr"), &trigger, error), 0);
    // The first file is imported before StepIt returns false, so T5_9997 exists and the second
    // file is not started.
    progress.stopAt = 1;
    DoveImportOutcome outcome =
        ImportDoveFiles(dm, {source.File("a.hdr"), source.File("b.hdr")}, 9997, progress);
    EXPECT_TRUE(outcome.stopped);
    // A stop asked for by the user and one caused by the limit both set stopped. Only limitError
    // tells them apart, and code 0 means the user stopped.
    EXPECT_EQ(outcome.limitError.code, 0);
    EXPECT_TRUE(plat::FileExists(target.File("sub/T5_9997_M000.MXD")));

    progress.stopAt = -1;
    // b.hdr gets 9998. c.hdr would need 9999, which is refused, so 9998 is the highest number a
    // file can get.
    outcome = ImportDoveFiles(dm, {source.File("b.hdr"), source.File("c.hdr")}, 9998, progress);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.limitError.code, kErrorDoveImport);
    EXPECT_EQ(outcome.limitError.detail, "最大トリガ番号 = 9999");
    EXPECT_TRUE(plat::FileExists(target.File("sub/T5_9998_M000.MXD")));
    EXPECT_FALSE(plat::FileExists(target.File("sub/T5_9999_M000.MXD")));

    // With trigger 9998 taken, choosing the condition gives the same error.
    CLxDataManager again;
    again.SetViewSet(&views);
    EXPECT_EQ(PrepareDoveImportCondition(again, Condition(), "", &trigger, error), -1);
    EXPECT_EQ(error.code, kErrorDoveImport);
}

TEST_F(DoveTransfer, BadHeaderOrConditionIsReported) {
    int trigger = -1;
    ErrorInfo error;
    // The condition file does not exist, so the header is needed, and its absence is reported as a
    // read error.
    EXPECT_EQ(PrepareDoveImportCondition(dm, Condition(), source.File("none.hdr"), &trigger, error), -1);
    EXPECT_EQ(error.code, kErrorDoveRead);
    ASSERT_TRUE(mvxtest::WriteBytes(target.File("bad.MXC"), "not a condition"));
    EXPECT_EQ(PrepareDoveImportCondition(dm, target.File("bad.MXC"), "", &trigger, error), -1);
    // Only a failure is required here, because the code depends on how reading the damaged
    // condition goes wrong.
    EXPECT_NE(error.code, 0);
}

TEST_F(DoveTransfer, ExportWritesCompletePairsAndAsksBeforeReplacing) {
    int trigger = -1;
    ErrorInfo error;
    ASSERT_EQ(PrepareDoveImportCondition(dm, Condition(), source.File("a.hdr"), &trigger, error), 0);
    ImportDoveFiles(dm, {source.File("a.hdr"), source.File("b.hdr")}, trigger, progress);
    ASSERT_TRUE(progress.errors.empty());
    // A data file whose condition cannot be read: one error row, no file.
    ASSERT_TRUE(mvxtest::WriteBytes(target.File("sub/X_0000_M000.MXD"), "x"));
    // Only the .dat half of this pair exists. That is enough to bring up the replace question.
    ASSERT_TRUE(mvxtest::WriteBytes(target.File("sub/T5_0001_M000.dat"), "old"));

    CLxDataManager background;
    background.SetViewSet(&views);
    CDoveExporter exporter;
    Progress exportProgress;
    // Returns true although one file fails and one is declined, so the result does not tell
    // whether each file was exported. The error rows do, but a declined pair gets no row.
    EXPECT_TRUE(ExportDoveFiles(exporter, background, target.File("sub"),
                                {"T5_0000_M000.MXD", "X_0000_M000.MXD", "T5_0001_M000.MXD"}, exportProgress));
    ASSERT_EQ(exportProgress.errors.size(), 1u);
    // Numbers follow the order of the list passed in: X is second there, though it would be last
    // by name.
    EXPECT_EQ(exportProgress.errors[0].number, 2);
    EXPECT_EQ(exportProgress.errors[0].name, "X_0000_M000.MXD");
    EXPECT_EQ(exportProgress.asked, std::vector<std::string>{target.File("sub/T5_0001_M000.dat")});
    EXPECT_EQ(mvxtest::ReadBytes(target.File("sub/T5_0001_M000.dat")), "old");
    // Declining leaves the whole pair alone. No new header appears beside the old samples.
    EXPECT_FALSE(plat::FileExists(target.File("sub/T5_0001_M000.hdr")));
    EXPECT_EQ(mvxtest::ReadBytes(target.File("sub/T5_0000_M000.dat")).size(), 160u);
    EXPECT_TRUE(plat::FileExists(target.File("sub/T5_0000_M000.hdr")));
    EXPECT_FALSE(plat::FileExists(target.File("sub/X_0000_M000.hdr")));
    // The failed file and the declined one each count as a step too, so a progress bar would still
    // reach its end.
    EXPECT_EQ(exportProgress.steps, 3);
    // The manager used for the export has nothing open afterwards, neither a condition nor data.
    EXPECT_EQ(background.GetStateFlags(), 0);

    exportProgress.replace = true;
    EXPECT_TRUE(
        ExportDoveFiles(exporter, background, target.File("sub"), {"T5_0001_M000.MXD"}, exportProgress));
    EXPECT_EQ(mvxtest::ReadBytes(target.File("sub/T5_0001_M000.dat")).size(), 160u);
    // The temporary names must be gone after success, failure and a declined replacement alike.
    for (const char* name : {"T5_0000_M000", "T5_0001_M000", "X_0000_M000"})
        for (const char* ext : {".hdr.~tmp", ".dat.~tmp"})
            EXPECT_FALSE(plat::FileExists(target.File("sub/") + name + ext)) << name << ext;
}

}  // namespace
