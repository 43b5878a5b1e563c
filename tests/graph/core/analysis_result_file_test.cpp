// The analysis result files: round trip, count checks, and no half-written file.
#include "graph/core/analysis_result_file.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

TEST(AnalysisResultFile, WritesCountAndValuesAndReadsThemBack) {
    mvxtest::TempDir dir;
    const std::string path = dir.File("a_Analysis.CSV");
    const float values[] = {1.5f, -0.25f, 1e-7f};
    ASSERT_EQ(WriteAnalysisResultFile(path, values, 3), 0);
    EXPECT_EQ(mvxtest::ReadBytes(path), "3\r\n1.5\r\n-0.25\r\n1e-07\r\n");  // text mode
    float read[3] = {};
    ASSERT_EQ(ReadAnalysisResultFile(path, read, 3), 0);
    EXPECT_FLOAT_EQ(read[2], 1e-7f);
    EXPECT_EQ(ReadAnalysisResultFile(path, read, 4), -1);  // another count
    EXPECT_EQ(ReadAnalysisResultFile(dir.File("none"), read, 3), -1);

    mvxtest::WriteBytes(path, "3\n1\n2\n");  // shorter than its count
    EXPECT_EQ(ReadAnalysisResultFile(path, read, 3), -1);

    // No values (no whole frame): no result, and the file there stays as it was.
    EXPECT_EQ(WriteAnalysisResultFile(path, values, 0), kAnalysisNoResult);
    EXPECT_EQ(WriteAnalysisResultFile(dir.File("b_Analysis.CSV"), values, 0), kAnalysisNoResult);
    EXPECT_FALSE(plat::FileExists(dir.File("b_Analysis.CSV")));
    EXPECT_EQ(mvxtest::ReadBytes(path), "3\n1\n2\n");
    EXPECT_EQ(WriteAnalysisResultFile(dir.File("no/such/folder/x.CSV"), values, 3), -1);
}

}  // namespace
