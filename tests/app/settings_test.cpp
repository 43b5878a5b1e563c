/*
 * Checks how the application's settings come out of the ini file and go back into it. A test puts
 * texts into the ini file of its own program folder, prepares an application object on that file,
 * lets ReadSettings parse and repair the texts, and compares the members with what is expected.
 * Reading also hands values on to the settings the graphs share, so some tests look there as well.
 * WriteSettings then sends the repaired values back, and the file is read again to see what was
 * changed, added or left alone. The texts have to be in the file before ReadSettings runs, and the
 * paths and tool bar layout have to be set up before that.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/settings_text.h"
#include "app_fixture.h"
#include "graph/core/graph_context.h"
#include "platform/message_box.h"
#include "platform/profile.h"

namespace {

// The tests reach the ini file only through Put and Get or as raw bytes, beside the application
// object, so what the program holds and what the file says can be compared separately.
class SettingsTest : public AppTest {
protected:
    // An application whose paths point into the test's program folder.
    void Prepare(CExtApp& app) {
        // The path check comes before anything is read or written, so that a wrong path shows up
        // as a failure here. The default layout has to be in place before ReadSettings: a list or
        // rectangle in the file may be shorter than the layout, and the parts it leaves out keep
        // the values set here.
        app.InitPaths();
        ASSERT_EQ(app.iniPath, IniPath());
        app.SetDefaultToolBarLayout();
    }
    // Returns void because ASSERT_TRUE leaves the function with a plain return.
    void Put(const char* section, const char* key, const char* value) {
        ASSERT_TRUE(plat::WriteProfileString(IniPath(), section, key, value));
    }
    // The fallback text matches no value the tests expect, so an absent key cannot pass for one
    // that was written.
    std::string Get(const char* section, const char* key) {
        return plat::GetProfileString(IniPath(), section, key, "<missing>");
    }
};

// Nothing is put into the ini file here, so the values checked are those the application has when
// the keys are absent. That differs from a key holding no number: dBadjustViewSplit is 3 without a
// key but 0 for the text "x".
TEST_F(SettingsTest, WithoutAFileEveryKeyHasItsDefault) {
    CExtApp app;
    Prepare(app);
    app.ReadSettings();
    // Widening to long long lets plain integers, flags and colours share one map. Comparing whole
    // maps shows all differing keys in a single failure; a name has to be added to both maps or
    // the comparison fails.
    const std::map<std::string, long long> ints = {
        {"dBadjustSelctor", app.dBadjustSelctor},
        {"CSVsmoothingDataFlag", app.CSVsmoothingDataFlag},
        {"PeakDetectCoef", app.PeakDetectCoef},
        {"dBadjustViewSplit", app.dBadjustViewSplit},
        {"CsvDecimalPoint", app.CsvDecimalPoint},
        {"AkDCcutOrder", app.AkDCcutOrder},
        {"PickupParam_HistogramReso", app.PickupParam_HistogramReso},
        {"TrackRevo_map", app.TrackRevo_map},
        {"TrackRevo_vch", app.TrackRevo_vch},
        {"MaxLogLine", app.MaxLogLine},
        {"RemainLogLine", app.RemainLogLine},
        {"MaxLine", app.MaxLine},
        {"AnalysisFramePos", app.AnalysisFramePos},
        {"RMSdetectCount", app.RMSdetectCount},
        {"RpmSmoothingFlag", app.RpmSmoothingFlag},
        {"RpmSmoothingLogThinningOutVal", app.RpmSmoothingLogThinningOutVal},
        {"GraphBackColor", app.GraphBackColor},
        {"GridColor", app.GridColor},
        {"TriggerWait_BackColor", app.TriggerWait_BackColor},
        {"TriggerSave_BackColor", app.TriggerSave_BackColor},
    };
    // Colours are compared as packed numbers with red in the lowest byte: RGB(255, 0, 0) is 255,
    // while RGB(0, 0, 255) is 16711680.
    const std::map<std::string, long long> expected = {
        {"dBadjustSelctor", 0},
        {"CSVsmoothingDataFlag", 1},
        {"PeakDetectCoef", 2},
        {"dBadjustViewSplit", 3},
        {"CsvDecimalPoint", -1},
        {"AkDCcutOrder", 3},
        {"PickupParam_HistogramReso", 256},
        {"TrackRevo_map", 1000},
        {"TrackRevo_vch", 100},
        {"MaxLogLine", 10000},
        {"RemainLogLine", 5000},
        {"MaxLine", 1000},
        {"AnalysisFramePos", 1},
        {"RMSdetectCount", 5000},
        {"RpmSmoothingFlag", 1},
        {"RpmSmoothingLogThinningOutVal", 1},
        {"GraphBackColor", RGB(255, 255, 255)},
        {"GridColor", RGB(128, 128, 128)},
        {"TriggerWait_BackColor", RGB(0, 0, 255)},
        {"TriggerSave_BackColor", RGB(255, 0, 0)},
    };
    EXPECT_EQ(ints, expected);
    EXPECT_DOUBLE_EQ(app.AkDCcutFc, 0.5);
    EXPECT_EQ(app.MemoTitle[0], "Memo1");
    EXPECT_EQ(app.MemoTitle[4], "Memo5");
    EXPECT_EQ(app.PickupParam_Averaging[0], 1024);
    EXPECT_EQ(app.PickupParam_Averaging[1], 50);
    EXPECT_EQ(app.PickupParam_Averaging[2], 0);
    EXPECT_EQ(app.FilterGraphScale.xLog, 0);
    EXPECT_DOUBLE_EQ(app.FilterGraphScale.logRatio, 100.0);
    EXPECT_EQ(app.FilterGraphScale.xInHz, 1);
    EXPECT_EQ(app.FilterGraphScale.yDb, 1);
    EXPECT_EQ(app.FilterGraphScale.dbFloor, -90);
    // Every bar starts visible, the analog-output bar's row included, at its default place.
    ASSERT_EQ(app.toolBarLayout.size(), 9u);
    // With no rectangle in the file a bar's place has to equal its default one; the left and
    // bottom edges stand for the whole rectangle.
    for (const ToolBarLayoutRow& row : app.toolBarLayout) {
        EXPECT_EQ(row.visible, 1) << row.barResource;
        EXPECT_EQ(row.floating, 0) << row.barResource;
        EXPECT_EQ(row.rect.left, row.defaultRect.left);
        EXPECT_EQ(row.rect.bottom, row.defaultRect.bottom);
    }
    EXPECT_EQ(FindLayoutRowByResource(app.toolBarLayout, 156)->rect.right, 323);
}

// Combines texts that are out of range, too short or partly unreadable in one file, and checks
// that repairing one part leaves its neighbours alone.
TEST_F(SettingsTest, CorrectsOutOfRangeValuesAndParsesCompositeTexts) {
    Put("Param", "PickupParam_HistogramReso", "0");
    Put("Param", "RMSdetectCount", "1");
    Put("Param", "RpmSmoothingLogThinningOutVal", "0");
    Put("Param", "RpmSmoothingFlag", "7");
    Put("File", "GraphBackColor", "300,20");
    Put("File", "GridColor", "1,,3");
    Put("Param", "PickupParam_Averaging", "2048");
    Put("Param", "FilterGraphScaleInfo", "1,12.5");
    Put("Param", "AkDCcutOrder", "5x");
    Put("Param", "CSVaxis3D", "abc");
    Put("Param", "CsvDecimalPoint", "1000000");
    Put("File", "MainToolBarRect", "10,20,30");
    Put("File", "EnableToolBar", "0,1,0");
    Put("File", "FloatingToolBar", "1,,1");
    CExtApp app;
    Prepare(app);
    app.ReadSettings();
    // A value that is too small is not always raised to the nearest limit: 0 becomes 256 here and
    // a count of 1 becomes 5000, which are the defaults of these keys.
    EXPECT_EQ(app.PickupParam_HistogramReso, 256);
    EXPECT_EQ(app.RMSdetectCount, 5000);
    EXPECT_EQ(app.RpmSmoothingLogThinningOutVal, 1);
    // Any number other than 0 switches this flag on, so 7 is held as 1.
    EXPECT_EQ(app.RpmSmoothingFlag, 1);
    // A colour part keeps its lowest byte, so 300 becomes 300 - 256 = 44. The missing third part
    // counts as 0 and does not keep the 255 of the default white, unlike the missing parts of the
    // averaging list below.
    EXPECT_EQ(app.GraphBackColor, RGB(44, 20, 0));
    // A run of commas is one separator.
    EXPECT_EQ(app.GridColor, RGB(1, 3, 0));
    // Missing parts keep what the member held.
    EXPECT_EQ(app.PickupParam_Averaging[0], 2048);
    EXPECT_EQ(app.PickupParam_Averaging[1], 50);
    EXPECT_EQ(app.FilterGraphScale.xLog, 1);
    EXPECT_DOUBLE_EQ(app.FilterGraphScale.logRatio, 12.5);
    // The text "1,12.5" ends after two of the five parts, so the floor still has its default.
    EXPECT_EQ(app.FilterGraphScale.dbFloor, -90);
    // Leading digits count and the rest is dropped, so "5x" gives 5, while "abc" has no digits and
    // gives 0.
    EXPECT_EQ(app.AkDCcutOrder, 5);
    EXPECT_EQ(app.CSVaxis3D, 0);
    // A precision of every CSV value: no more decimals than a double has.
    EXPECT_EQ(app.CsvDecimalPoint, 20);
    // The rectangle is stored as left, top, right, bottom. "10,20,30" stops before the bottom
    // edge, which therefore stays at 68 from the default layout.
    const ToolBarLayoutRow* main = FindLayoutRowByCommand(app.toolBarLayout, 32917);
    EXPECT_EQ(main->rect.left, 10);
    EXPECT_EQ(main->rect.right, 30);
    EXPECT_EQ(main->rect.bottom, 68);
    // The flag lists go by row order (file bar first).
    EXPECT_EQ(app.toolBarLayout[0].visible, 0);
    EXPECT_EQ(app.toolBarLayout[1].visible, 1);
    EXPECT_EQ(app.toolBarLayout[2].visible, 0);
    // The list "0,1,0" covers only the first three rows, so the fourth stays visible as by
    // default.
    EXPECT_EQ(app.toolBarLayout[3].visible, 1);
    EXPECT_EQ(app.toolBarLayout[0].floating, 1);
    // "1,,1" reads as the two values 1 and 1 because the double comma is one separator. They go to
    // the first two rows, and the third keeps 0.
    EXPECT_EQ(app.toolBarLayout[1].floating, 1);
    EXPECT_EQ(app.toolBarLayout[2].floating, 0);
    // The graphs draw and compute with what was read.
    EXPECT_EQ(GetGraphAppSettings().graphBackColor, RGB(44, 20, 0));
    EXPECT_EQ(GetGraphAppSettings().gridColor, RGB(1, 3, 0));
    EXPECT_EQ(GetGraphAppSettings().dcCutOrder, 5);
    EXPECT_EQ(GetGraphAppSettings().csvDecimalPoint, 20);
}

// Each key the program reads, with a value below its range, one above it and one that is no
// number: what the program holds (and uses), and what it writes back.
TEST_F(SettingsTest, EveryKeyIsHeldToItsRangeAndWrittenBackSo) {
    using Held = std::function<std::string(const CExtApp&)>;
    // These helpers turn a member into a function that reads it later from whichever application a
    // round has built. The text they return is compared with the member's expected value and, for
    // written keys, the same expected text is compared with the file, so they have to format a
    // value just as WriteSettings does.
    const auto integer = [](int CMvxApp::*member) {
        return Held([member](const CExtApp& app) { return std::to_string(app.*member); });
    };
    const auto color = [](COLORREF CMvxApp::*member) {
        return Held([member](const CExtApp& app) { return FormatColorText(app.*member); });
    };
    // Joins one flag of all rows in row order, the order in which the file's list is applied.
    const auto flags = [](int ToolBarLayoutRow::*flag) {
        return Held([flag](const CExtApp& app) {
            std::vector<int> values;
            for (const ToolBarLayoutRow& row : app.toolBarLayout) values.push_back(row.*flag);
            return FormatIntList(values.data(), static_cast<int>(values.size()));
        });
    };
    const Held averaging = [](const CExtApp& app) { return FormatIntList(app.PickupParam_Averaging, 3); };
    // The %g form is also what the file has to contain: 0.5 stays "0.5", and 1e300 in the filter
    // scale below becomes "1e+300".
    const Held dcCutFc = [](const CExtApp& app) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", app.AkDCcutFc);
        return std::string(text);
    };
    const Held filterScale = [](const CExtApp& app) {
        const FilterGraphScaleInfo& f = app.FilterGraphScale;
        char text[160];
        std::snprintf(text, sizeof text, "%d,%g,%d,%d,%d", f.xLog, f.logRatio, f.xInHz, f.yDb, f.dbFloor);
        return std::string(text);
    };
    // Has its own reader because the integer helper only takes members of type int. The table
    // tries 256 as well, whose lowest byte is 0: the flag must still come out as 1.
    const Held rpmFlag = [](const CExtApp& app) {
        return std::to_string(static_cast<int>(app.RpmSmoothingFlag));
    };
    // A text put into the file and the text the value must have once it is read and repaired.
    struct Value {
        const char* text;
        const char* held;
    };
    // The repairs in the table differ by key. Some values go to the nearest limit (TrackRevo_vch
    // 65536 becomes 65535), some back to a default (RMSdetectCount 1 becomes 5000), and many flags
    // turn any non-zero number into 1, though CSVaxis3D turns 2 into 0. Text that is no number
    // acts like 0 and is then repaired in the same way, so PeakDetectCoef "x" ends as 1.
    struct Key {
        const char* section;
        const char* key;
        Value below, above, garbage;
        Held held;
        // False for keys that WriteSettings leaves alone; rows that don't mention it count as
        // written.
        bool written = true;
    };
    // section, key, {below its range, held}, {above it, held}, {no number, held}, the member
    // clang-format off
    const std::vector<Key> keys = {
        {"File", "FolderFlag", {"-1", "1"}, {"2", "1"}, {"x", "0"}, integer(&CMvxApp::FolderFlag)},
        {"File", "EnableToolBar", {"-1,0,-7", "1,0,1,1,1,1,1,1,0"}, {"5,1,0,9", "1,1,0,1,1,1,1,1,0"}, {"a,b", "0,0,1,1,1,1,1,1,0"}, flags(&ToolBarLayoutRow::visible)},
        {"File", "FloatingToolBar", {"-3", "1,0,0,0,0,0,0,0,0"}, {"0,2", "0,1,0,0,0,0,0,0,0"}, {"?", "0,0,0,0,0,0,0,0,0"}, flags(&ToolBarLayoutRow::floating)},
        {"File", "GraphBackColor", {"-1,-2,-3", "255,254,253"}, {"256,511,1000", "0,255,232"}, {"red", "0,0,0"}, color(&CMvxApp::GraphBackColor)},
        {"File", "GridColor", {"-256,0,0", "0,0,0"}, {"300,20", "44,20,0"}, {"g,1,2", "0,1,2"}, color(&CMvxApp::GridColor)},
        {"Param", "dBadjustSelctor", {"-5", "1"}, {"2", "1"}, {"x", "0"}, integer(&CMvxApp::dBadjustSelctor)},
        {"Param", "CSVsmoothingDataFlag", {"-1", "1"}, {"3", "1"}, {"x", "0"}, integer(&CMvxApp::CSVsmoothingDataFlag)},
        {"Param", "ThinOutAnalysisFlag", {"-1", "1"}, {"9", "1"}, {"x", "0"}, integer(&CMvxApp::ThinOutAnalysisFlag)},
        {"Param", "PulseAdditionDisp", {"-1", "1"}, {"2", "1"}, {"x", "0"}, integer(&CMvxApp::PulseAdditionDisp)},
        {"Param", "PulseTposZero", {"-1", "1"}, {"2", "1"}, {"x", "0"}, integer(&CMvxApp::PulseTposZero)},
        {"Param", "PeakDetectCoef", {"0", "1"}, {"2147483647", "2147483647"}, {"x", "1"}, integer(&CMvxApp::PeakDetectCoef)},
        {"Param", "PickupDataLine", {"-1", "0"}, {"6", "0"}, {"x", "0"}, integer(&CMvxApp::PickupDataLine)},
        {"Param", "PickupParam_Averaging", {"128,-5,-1", "1024,0,0"}, {"99999999,-5,77", "1024,0,77"}, {"x,y,z", "1024,0,0"}, averaging},
        {"Param", "PickupParam_HistogramReso", {"0", "256"}, {"2147483647", "2147483647"}, {"x", "256"}, integer(&CMvxApp::PickupParam_HistogramReso)},
        {"Param", "TriggerWait_FontColor", {"-1", "255,0,0"}, {"257,258,259", "1,2,3"}, {"x", "0,0,0"}, color(&CMvxApp::TriggerWait_FontColor)},
        {"Param", "TriggerWait_BackColor", {"-1", "255,0,0"}, {"257,258,259", "1,2,3"}, {"x", "0,0,0"}, color(&CMvxApp::TriggerWait_BackColor)},
        {"Param", "TriggerSave_FontColor", {"-1", "255,0,0"}, {"257,258,259", "1,2,3"}, {"x", "0,0,0"}, color(&CMvxApp::TriggerSave_FontColor)},
        {"Param", "TriggerSave_BackColor", {"-1", "255,0,0"}, {"257,258,259", "1,2,3"}, {"x", "0,0,0"}, color(&CMvxApp::TriggerSave_BackColor)},
        {"Param", "ChannelPHflag", {"-1", "1"}, {"2", "1"}, {"x", "0"}, integer(&CMvxApp::ChannelPHflag)},
        {"Param", "dBadjustViewSplit", {"-1", "3"}, {"7", "3"}, {"x", "0"}, integer(&CMvxApp::dBadjustViewSplit)},
        {"Param", "CsvDecimalPoint", {"-7", "-1"}, {"1000000", "20"}, {"x", "0"}, integer(&CMvxApp::CsvDecimalPoint)},
        {"Param", "AkDCcutFc", {"-1", "0.5"}, {"inf", "0.5"}, {"x", "0.5"}, dcCutFc},
        {"Param", "AkDCcutOrder", {"0", "1"}, {"99999999999", "1024"}, {"x", "1"}, integer(&CMvxApp::AkDCcutOrder)},
        {"Param", "RtXYbufFlag", {"-1", "1"}, {"2", "1"}, {"x", "0"}, integer(&CMvxApp::RtXYbufFlag)},
        {"Param", "RtXYbufMarkSize", {"-1", "0"}, {"99999999", "5"}, {"x", "0"}, integer(&CMvxApp::RtXYbufMarkSize)},
        {"Param", "RtXYnotTrigClear", {"-1", "1"}, {"2", "1"}, {"x", "0"}, integer(&CMvxApp::RtXYnotTrigClear)},
        {"Param", "TrackRevo_map", {"0", "1"}, {"2147483647", "1000000"}, {"x", "1"}, integer(&CMvxApp::TrackRevo_map)},
        {"Param", "TrackRevo_vch", {"-4", "0"}, {"65536", "65535"}, {"x", "0"}, integer(&CMvxApp::TrackRevo_vch)},
        {"Param", "CSVaxis3D", {"-1", "0"}, {"2", "0"}, {"x", "0"}, integer(&CMvxApp::CSVaxis3D)},
        {"Param", "DataFileRead_ChFlag", {"-1", "1"}, {"2", "1"}, {"x", "0"}, integer(&CMvxApp::DataFileRead_ChFlag)},
        {"Param", "DataFileRead_TimeFlag", {"-1", "1"}, {"2", "1"}, {"x", "0"}, integer(&CMvxApp::DataFileRead_TimeFlag)},
        {"Param", "PeakDetectOrder", {"-1", "0"}, {"2", "0"}, {"x", "0"}, integer(&CMvxApp::PeakDetectOrder)},
        {"Param", "FilterGraphScaleInfo", {"-1,1,-1,-1,-100", "1,10,1,1,-90"}, {"2,1e300,2,2,0", "1,1e+300,1,1,-90"}, {"a,nan,b,c,d", "0,100,0,0,-90"}, filterScale},
        {"File", "MaxLogLine", {"-1", "0"}, {"2147483647", "2147483647"}, {"x", "0"}, integer(&CMvxApp::MaxLogLine), false},
        {"File", "RemainLogLine", {"-1", "0"}, {"2147483647", "2147483647"}, {"x", "0"}, integer(&CMvxApp::RemainLogLine), false},
        {"TextImport", "MaxLine", {"0", "1"}, {"2147483647", "1000000"}, {"x", "1"}, integer(&CMvxApp::MaxLine)},
        {"Param", "AnalysisFramePos", {"-1", "1"}, {"999999", "1"}, {"x", "0"}, integer(&CMvxApp::AnalysisFramePos)},
        {"Param", "RMSdetectCount", {"1", "5000"}, {"2147483647", "2147483647"}, {"x", "5000"}, integer(&CMvxApp::RMSdetectCount)},
        {"Param", "RpmSmoothingFlag", {"-1", "1"}, {"256", "1"}, {"x", "0"}, rpmFlag},
        {"Param", "RpmSmoothingLogThinningOutVal", {"0", "1"}, {"2147483647", "2147483647"}, {"x", "1"}, integer(&CMvxApp::RpmSmoothingLogThinningOutVal)},
    };
    // clang-format on
    for (const Value Key::*value : {&Key::below, &Key::above, &Key::garbage}) {
        // All keys are replaced before the round reads, so nothing written back by the round
        // before remains among them. The application is new each time too, because short lists
        // keep what the members held: with "-1,0,-7" for EnableToolBar, the rows after the third
        // are not taken from the file.
        for (const Key& key : keys) Put(key.section, key.key, (key.*value).text);
        CExtApp app;
        Prepare(app);
        app.ReadSettings();
        // Has to succeed before the loop below, which compares the file as well as the members.
        ASSERT_TRUE(app.WriteSettings());
        for (const Key& key : keys) {
            const Value& v = key.*value;
            EXPECT_EQ(key.held(app), v.held) << key.key << "=" << v.text;
            // Never written: the file keeps what the user wrote.
            EXPECT_EQ(Get(key.section, key.key), key.written ? v.held : v.text) << key.key << "=" << v.text;
        }
        // The graphs work with the held values.
        const GraphAppSettings& graph = GetGraphAppSettings();
        EXPECT_EQ(graph.trackRevoMap, app.TrackRevo_map);
        EXPECT_EQ(graph.trackRevoVch, app.TrackRevo_vch);
        EXPECT_EQ(graph.rtXYbufMarkSize, app.RtXYbufMarkSize);
        EXPECT_EQ(graph.analysisFramePos, app.AnalysisFramePos);
        EXPECT_EQ(graph.dcCutOrder, app.AkDCcutOrder);
    }
}

// FindDataPath supplies the folder for the other paths: it replaces a path that does not exist,
// and also stands in for the two keys that are not in the file at all.
TEST_F(SettingsTest, FolderKeysFallBackToTheDataFolder) {
    const std::string data = program.dir.path();
    Put("File", "FindDataPath", data.c_str());
    // Nothing creates "gone", so this path has to be given up for the data folder.
    Put("File", "CSVpath", program.dir.File("gone").c_str());
    // The file must exist before ReadSettings runs. It is an ordinary file and not a folder, which
    // shows that existing is enough for a path to be kept.
    ASSERT_TRUE(mvxtest::WriteBytes(program.dir.File("pick.txt"), "x"));
    Put("File", "PickupPath", program.dir.File("pick.txt").c_str());
    CExtApp app;
    Prepare(app);
    app.ReadSettings();
    EXPECT_EQ(app.CSVpath, data);
    EXPECT_EQ(app.TextImportTemplatePath, data);
    EXPECT_EQ(app.WavePath, data);
    // A name that exists is taken as it stands.
    EXPECT_EQ(app.PickupPath, program.dir.File("pick.txt"));
}

// Reads and writes twice. The first pass may add keys with their defaults; the second must then
// leave the file the same byte for byte, so values do not drift from one run of the program to the
// next.
TEST_F(SettingsTest, WritingAfterReadingKeepsEveryKey) {
    Put("Param", "PeakDetectCoef", "7");
    Put("File", "GridColor", "1,2,3");
    Put("Param", "AkDCcutFc", "0.25");
    Put("File", "MaxLogLine", "77");
    // Read as a number this text would be held as 0, so finding it unchanged afterwards shows that
    // the key was not written.
    Put("File", "RemainLogLine", "text");
    Put("File", "MemoTitle3", "試験者");
    CExtApp app;
    Prepare(app);
    app.ReadSettings();
    ASSERT_TRUE(app.WriteSettings());
    // Taken before the second application touches the file, as the reference for the last check.
    const std::string first = mvxtest::ReadBytes(IniPath());
    EXPECT_EQ(Get("Param", "PeakDetectCoef"), "7");
    EXPECT_EQ(Get("File", "GridColor"), "1,2,3");
    EXPECT_EQ(Get("Param", "AkDCcutFc"), "0.25");
    EXPECT_EQ(Get("File", "MemoTitle3"), "試験者");
    // This key and the next two were not put into the file, so their presence shows that defaults
    // are written out in full, one flag for each of the nine bars.
    EXPECT_EQ(Get("File", "FloatingToolBar"), "0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(Get("Param", "FilterGraphScaleInfo"), "0,100,1,1,-90");
    EXPECT_EQ(Get("TextImport", "MaxLine"), "1000");
    // Never written: they stay as the user wrote them.
    EXPECT_EQ(Get("File", "MaxLogLine"), "77");
    EXPECT_EQ(Get("File", "RemainLogLine"), "text");

    // A new object, so that its values come from the file just written and not from members left
    // over from the first pass.
    CExtApp again;
    Prepare(again);
    again.ReadSettings();
    ASSERT_TRUE(again.WriteSettings());
    EXPECT_EQ(mvxtest::ReadBytes(IniPath()), first);
}

// A write that fails has to return false, show one message and leave the old file whole, without a
// half-written or emptied one in its place.
TEST_F(SettingsTest, AFailedWriteIsReportedOnceAndKeepsTheFile) {
    Put("Param", "PeakDetectCoef", "7");
    const std::string before = mvxtest::ReadBytes(IniPath());
    CExtApp app;
    Prepare(app);
    app.ReadSettings();
    // Makes the held value differ from the 7 in the file, so that a write getting through would
    // change the bytes compared at the end.
    app.PeakDetectCoef = 9;
    plat::ScopedMessageBoxResponder boxes;
    {
        // The full disk lasts only for this block, so the checks after it run under normal
        // conditions again. The message box responder is created outside the block and still holds
        // what was shown.
        mvxtest::FullDisk full;
        EXPECT_FALSE(app.WriteSettings());
    }
    // One message for the whole write, however many keys it covers. The count is asserted first
    // because the next line reads the first box.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find(IniPath()), std::string::npos);
    EXPECT_EQ(mvxtest::ReadBytes(IniPath()), before);
}

}  // namespace
