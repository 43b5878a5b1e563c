#include "data/util/data_file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Build(const char* code, int trig, int sub, int kind, int digits) {
    char out[260];
    return BuildDataFileName(out, code, trig, sub, kind, digits);
}

TEST(DataFileName, Building) {
    EXPECT_EQ(Build("TEST", 12, 1, 0, 4), "TEST_0012_M001.MXD");
    EXPECT_EQ(Build("AB", 7, 2, 3, 5), "AB_00007_S002.MXR");
    EXPECT_EQ(Build("AB", 7, 2, 3, 6), "AB_0007_S002.MXR");
    EXPECT_EQ(Build("AB", 123456, 1234, 1, 4), "AB_123456_V1234.MXD");  // wider numbers in full
    EXPECT_EQ(Build("AB", 1, 1, -1, 4), "AB_0001_M001.MXD");
    EXPECT_EQ(Build("AB", 1, 1, 99, 4), "AB_0001_M001.MXD");
    EXPECT_EQ(Build("AB", 1, 1, 4, 4), "AB_0001_O001.MXD");
    EXPECT_EQ(Build("AB", 1, 1, 9, 4), "AB_0001_Q001.MXR");
    std::string longCode(250, 'x');  // the name would not fit 260 bytes
    EXPECT_EQ(Build(longCode.c_str(), 1, 1, 0, 4), "");
    EXPECT_EQ(Build(std::string(245, 'x').c_str(), 1, 1, 0, 4).size(), 259u);
}

TEST(DataFileName, Parsing) {
    struct Case {
        const char* path;
        const char* code;
        const char* trigText;
        int trig, digits;
        char letter;
        const char* subText;
        int sub;
    } cases[] = {
        {"AB_C_0012_M001.MXD", "AB_C", "0012", 12, 4, 'M', "001", 1},
        {"/data/x_y/TEST_00042_R007.MXR", "TEST", "00042", 42, 5, 'R', "007", 7},
        {"C:\\data\\T_0001_M001.MXD", "T", "0001", 1, 4, 'M', "001", 1},
        {"NOUNDERSCORE.MXD", "", "", -1, 4, ' ', "", -1},
        {"A_B", "", "", -1, 4, 'B', "", -1},
        {"A__M001", "A", "", -1, 4, 'M', "001", 1},
        {"A_1_", "A", "1", 1, 4, ' ', "", -1},
        // A test code whose double-byte character ends in the byte of "_" (0x5F): "\x83\x5F".
        {"\x83\x5F_0003_V002.MXD", "\x83\x5F", "0003", 3, 4, 'V', "002", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        char out[260];
        GetTestCodeOfDataFile(out, c.path);
        EXPECT_STREQ(out, c.code);
        EXPECT_STREQ(GetTriggerNoTextOfDataFile(out, c.path), c.trigText);
        EXPECT_EQ(GetTriggerNoOfDataFile(c.path), c.trig);
        EXPECT_EQ(GetTriggerNoDigits(c.path), c.digits);
        EXPECT_EQ(GetKindLetterOfDataFile(c.path), c.letter);
        GetSubNoTextOfDataFile(out, c.path);
        EXPECT_STREQ(out, c.subText);
        EXPECT_EQ(GetSubNoOfDataFile(c.path), c.sub);
    }
}

// What another copy's notice of a deleted record may name: only a record of the open code in the
// open folder, whatever the line does to look like one.
TEST(DataFileName, TrigDeleteLineNamesOnlyARecordOfTheOpenCodeInTheOpenFolder) {
    const std::string folder = "/d/data";
    const std::string nul(1, '\0');
    const std::string longName = "DEMO_1_" + std::string(300, 'x');
    const struct {
        std::string line;
        std::string name;
    } cases[] = {
        {folder + "/DEMO_0001_M000.MXD", "DEMO_0001_M000.MXD"},
        {"/d/data\\DEMO_0002_M000.MXD", "DEMO_0002_M000.MXD"},  // written on another system
        {folder + "/OTHER_0001_M000.MXD", ""},
        {folder + "/DEMO2_0001_M000.MXD", ""},
        {folder + "/sub/DEMO_0001_M000.MXD", ""},
        {folder + "/../data/DEMO_0001_M000.MXD", ""},
        {folder + "/DEMO_0001_M000.MXD/../../etc/DEMO_0001_M000.MXD", ""},
        {"/d/DEMO_0001_M000.MXD", ""},
        {"DEMO_0001_M000.MXD", ""},
        {folder + "/", ""},
        {folder + "/..", ""},
        {folder + "/DEMO", ""},
        {"", ""},
        // A NUL would make the folder compared differ from the folder of the path.
        {folder + nul + "/../../etc/DEMO_0001_M000.MXD", ""},
        {folder + "/DEMO_0001_M000.MXD" + nul + "/x", ""},
        // Only the first 260 bytes of the line count.
        {folder + "/" + longName, longName.substr(0, 260 - folder.size() - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 80));
        EXPECT_EQ(TrigDeleteRecordName(c.line, folder, "DEMO"), c.name);
    }
    // The code and folder of the open data are compared whole, never as a prefix.
    EXPECT_EQ(TrigDeleteRecordName(folder + "/DEMO_0001_M000.MXD", "/d/dat", "DEMO"), "");
    EXPECT_EQ(TrigDeleteRecordName(folder + "/DEMO_0001_M000.MXD", folder, "DEM"), "");
    EXPECT_EQ(TrigDeleteRecordName("/DEMO_0001_M000.MXD", "", "DEMO"), "");
}

}  // namespace
