// The settings file: sections "File", "Param" and "TextImport", one key per member of the
// application object. Reading takes the default of a missing key; a save writes the file once.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "app/mvx_app.h"
#include "app/settings_text.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data/util/number_text.h"
#include "dsp/butterworth_filter.h"
#include "graph/core/graph_context.h"
#include "platform/file.h"
#include "platform/profile.h"

namespace {

constexpr const char* kFile = "File";
constexpr const char* kParam = "Param";
constexpr const char* kTextImport = "TextImport";

// The position in this list is the index into MemoTitle, for reading and for saving alike.
const char* const kMemoKeys[5] = {"MemoTitle1", "MemoTitle2", "MemoTitle3", "MemoTitle4", "MemoTitle5"};

// %g keeps six significant digits, so 0.1234567 is saved as 0.123457.
std::string FormatDouble(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The order of the parts is the file format: ParseFilterScale assigns them by position, so both
// functions must change together.
std::string FormatFilterScale(const FilterGraphScaleInfo& info) {
    char text[160];
    std::snprintf(text, sizeof text, "%d,%g,%d,%d,%d", info.xLog, info.logRatio, info.xInHz, info.yDb,
                  info.dbFloor);
    return text;
}

// Missing parts keep the field; the second part is a floating-point number.
void ParseFilterScale(std::string_view text, FilterGraphScaleInfo& info) {
    const std::vector<std::string> parts = SplitSettingList(text);
    // The null entry holds the place of logRatio, which is a double and is handled by the i == 1
    // branch; it must never be dereferenced. With the text "1,50" only xLog and logRatio are set
    // and the other three fields stay as they were. Parts after the fifth are ignored.
    int* const ints[] = {&info.xLog, nullptr, &info.xInHz, &info.yDb, &info.dbFloor};
    for (std::size_t i = 0; i < parts.size() && i < 5; ++i) {
        if (i == 1)
            info.logRatio = std::strtod(parts[i].c_str(), nullptr);
        else
            *ints[i] = static_cast<int>(std::strtol(parts[i].c_str(), nullptr, 10));
    }
}

// Every value read is held to what its dialog accepts or what its users can work with, so a
// hand-edited file cannot hand the program a value it would never set itself. Counts and sizes
// are clamped to their bounds; a choice not in its list takes its default; a flag is 0 or 1.
int Flag(int value) {
    return value != 0 ? 1 : 0;
}

int OneOf(int value, std::initializer_list<int> choices, int fallback) {
    return std::find(choices.begin(), choices.end(), value) != choices.end() ? value : fallback;
}

// The extraction's frame lengths: the powers of two its frame panel offers.
constexpr int kShortestFrame = 1 << 8;
constexpr int kLongestFrame = 1 << 15;

// Tries 256, 512, 1024 and so on up to 32768. A length that is not one of them is not rounded to
// its neighbour but replaced by the default: 2048 is kept, while 2000 becomes 1024.
int FrameLength(int value) {
    for (int length = kShortestFrame; length <= kLongestFrame; length *= 2)
        if (value == length) return value;
    return 1024;
}

// Wider than any record the smoothing would average.
constexpr int kMaxSmoothingWidth = 1000000;
// A channel id holds the channel number in 16 bits.
constexpr int kMaxVirtualChannel = 0xFFFF;
// More lines than the import grid can usefully show.
constexpr int kMaxImportLines = 1000000;

void HoldFilterScale(FilterGraphScaleInfo& info) {
    info.xLog = Flag(info.xLog);
    // The decade shift never takes the ratio below 10.
    if (!std::isfinite(info.logRatio)) info.logRatio = 100.0;
    // The finite check has to come before this: std::max(NaN, 10.0) compares false and would
    // return the NaN.
    info.logRatio = std::max(info.logRatio, 10.0);
    info.xInHz = Flag(info.xInHz);
    info.yDb = Flag(info.yDb);
    info.dbFloor = OneOf(info.dbFloor, {-90, -60, -30, -10}, -90);
}

// Runs after all keys are read and before the values are shared with the graphs. The histogram
// resolution, the RMS count, the CSV decimals and the rpm smoothing values are not handled here,
// as ReadSettings bounds them while reading.
void HoldSettingsInRange(CMvxApp& app) {
    app.FolderFlag = Flag(app.FolderFlag);
    for (ToolBarLayoutRow& row : app.toolBarLayout) {
        row.visible = Flag(row.visible);
        row.floating = Flag(row.floating);
    }
    app.dBadjustSelctor = Flag(app.dBadjustSelctor);
    app.CSVsmoothingDataFlag = Flag(app.CSVsmoothingDataFlag);
    app.ThinOutAnalysisFlag = Flag(app.ThinOutAnalysisFlag);
    app.PulseAdditionDisp = Flag(app.PulseAdditionDisp);
    app.PulseTposZero = Flag(app.PulseTposZero);
    app.PeakDetectCoef = std::max(app.PeakDetectCoef, 1);
    app.PickupDataLine = OneOf(app.PickupDataLine, {0, 1, 2, 4, 5}, 0);
    // The three entries have different rules: a frame length from the list, a value from 0 to 99,
    // and a value with no upper bound that may not be negative.
    app.PickupParam_Averaging[0] = FrameLength(app.PickupParam_Averaging[0]);
    app.PickupParam_Averaging[1] = std::clamp(app.PickupParam_Averaging[1], 0, 99);
    app.PickupParam_Averaging[2] = std::max(app.PickupParam_Averaging[2], 0);
    app.ChannelPHflag = Flag(app.ChannelPHflag);
    app.dBadjustViewSplit = OneOf(app.dBadjustViewSplit, {0, 1, 2, 3, 4, 5, 6}, 3);
    // Catches NaN and infinity as well as zero and negative values. Text without a number, such as
    // "abc", is read as 0 and so ends up as 0.5 here.
    if (!(std::isfinite(app.AkDCcutFc) && app.AkDCcutFc > 0.0)) app.AkDCcutFc = 0.5;
    // The upper bound is the filter class's own limit, so a change there carries over to this
    // setting.
    app.AkDCcutOrder = std::clamp(app.AkDCcutOrder, 1, CButterworthFilter::kMaxOrder);
    app.RtXYbufFlag = Flag(app.RtXYbufFlag);
    app.RtXYbufMarkSize = std::clamp(app.RtXYbufMarkSize, 0, 5);
    app.RtXYnotTrigClear = Flag(app.RtXYnotTrigClear);
    app.TrackRevo_map = std::clamp(app.TrackRevo_map, 1, kMaxSmoothingWidth);
    // 0 or less stores no smoothed channel: all of them mean 0.
    app.TrackRevo_vch = std::clamp(app.TrackRevo_vch, 0, kMaxVirtualChannel);
    app.CSVaxis3D = OneOf(app.CSVaxis3D, {0, 1}, 0);
    app.DataFileRead_ChFlag = Flag(app.DataFileRead_ChFlag);
    app.DataFileRead_TimeFlag = Flag(app.DataFileRead_TimeFlag);
    app.PeakDetectOrder = OneOf(app.PeakDetectOrder, {0, 1}, 0);
    HoldFilterScale(app.FilterGraphScale);
    app.MaxLogLine = std::max(app.MaxLogLine, 0);
    app.RemainLogLine = std::max(app.RemainLogLine, 0);
    app.MaxLine = std::clamp(app.MaxLine, 1, kMaxImportLines);
    app.AnalysisFramePos = OneOf(app.AnalysisFramePos, {0, 1}, 1);
}

}  // namespace

int CMvxApp::ReadInt(const char* section, const char* key, int defaultValue) const {
    return plat::GetProfileInt(iniPath, section, key, defaultValue);
}

// The default stands in only for a missing key. Text that is present but holds no number gives 0:
// "abc" for AkDCcutOrder yields 0, not its default 3, and the later clamp raises it to 1. Trailing
// text is ignored, so "4x" reads as 4.
int CMvxApp::ReadIntText(const char* section, const char* key, const char* defaultText) const {
    const long value =
        std::strtol(plat::GetProfileString(iniPath, section, key, defaultText).c_str(), nullptr, 10);
    // A long can be wider than an int on some platforms; clamping first makes 10000000000 become
    // INT_MAX instead of being cut to unrelated low bits.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

std::string CMvxApp::ReadText(const char* section, const char* key, const std::string& defaultText) const {
    return plat::GetProfileString(iniPath, section, key, defaultText);
}

// An empty or no longer existing folder is replaced by FindDataPath, which is returned without a
// check of its own. FindDataPath must therefore have been read before this is called.
std::string CMvxApp::ReadFolder(const char* key, const std::string& defaultText) const {
    const std::string value = ReadText(kFile, key, defaultText);
    return !value.empty() && plat::FileExists(value) ? value : FindDataPath;
}

// The first failure turns the remaining calls into no-ops, so a save with many keys ends in one
// error message. WriteSettings clears the flag before it starts.
void CMvxApp::WriteSetting(const char* section, const char* key, const std::string& value) {
    if (settingsWriteFailed_) return;
    if (!plat::WriteProfileString(iniPath, section, key, value)) settingsWriteFailed_ = true;
}

void CMvxApp::ReadFolderSettings() {
    FindDataPath = ReadText(kFile, "FindDataPath", "");
    FindTemplatePath = ReadText(kFile, "FindTemplatePath", "");
    FolderFlag = Flag(ReadInt(kFile, "FolderFlag", 0));
}

// Groups its keys in a write scope of its own, so it works when called by itself as well as from
// inside WriteSettings. A failure is only recorded in the flag; the message is left to
// WriteSettings.
void CMvxApp::WriteFolderSettings() {
    plat::ProfileWriteScope once(iniPath);
    WriteSetting(kFile, "FindDataPath", FindDataPath);
    WriteSetting(kFile, "FindTemplatePath", FindTemplatePath);
    WriteSetting(kFile, "FolderFlag", std::to_string(FolderFlag));
    if (!once.Commit()) settingsWriteFailed_ = true;
}

// Reads every member with its default, then holds the values in range and hands them to the
// graphs. The order matters at both ends: folders first, sharing last.
void CMvxApp::ReadSettings() {
    // Has to come first, since the ReadFolder calls below fall back on FindDataPath.
    ReadFolderSettings();
    ReadToolBarRects();
    // A missing key gives the titles "Memo1" to "Memo5".
    for (int i = 0; i < 5; ++i) MemoTitle[i] = ReadText(kFile, kMemoKeys[i], "Memo" + std::to_string(i + 1));
    ExcelPath = ReadText(kFile, "ExcelPath", "");
    GraphBackColor = ParseColorText(ReadText(kFile, "GraphBackColor", "255,255,255"));
    GridColor = ParseColorText(ReadText(kFile, "GridColor", "128,128,128"));

    // The default here is the member's present value, so a missing key leaves the setting
    // unchanged.
    dBadjustSelctor = ReadInt(kParam, "dBadjustSelctor", dBadjustSelctor);
    CSVsmoothingDataFlag = ReadInt(kParam, "CSVsmoothingDataFlag", 1);
    ThinOutAnalysisFlag = ReadInt(kParam, "ThinOutAnalysisFlag", 0);
    PulseAdditionDisp = ReadInt(kParam, "PulseAdditionDisp", 0);
    PulseTposZero = ReadInt(kParam, "PulseTposZero", 0);
    PeakDetectCoef = ReadInt(kParam, "PeakDetectCoef", 2);
    PickupDataLine = ReadInt(kParam, "PickupDataLine", 0);
    ParseIntList(ReadText(kParam, "PickupParam_Averaging", "1024,50,0"), PickupParam_Averaging, 3);
    PickupParam_HistogramReso = ReadInt(kParam, "PickupParam_HistogramReso", 256);
    // Falls back to the default rather than to the nearest valid value: 0 becomes 256, not 1.
    if (PickupParam_HistogramReso < 1) PickupParam_HistogramReso = 256;
    TriggerWait_FontColor = ParseColorText(ReadText(kParam, "TriggerWait_FontColor", "255,255,255"));
    TriggerWait_BackColor = ParseColorText(ReadText(kParam, "TriggerWait_BackColor", "0,0,255"));
    TriggerSave_FontColor = ParseColorText(ReadText(kParam, "TriggerSave_FontColor", "255,255,255"));
    TriggerSave_BackColor = ParseColorText(ReadText(kParam, "TriggerSave_BackColor", "255,0,0"));
    ChannelPHflag = ReadInt(kParam, "ChannelPHflag", 0);
    dBadjustViewSplit = ReadInt(kParam, "dBadjustViewSplit", 3);
    // Every CSV writer uses it as a precision: a huge one would write megabytes per value.
    CsvDecimalPoint = ClampCsvDecimals(ReadInt(kParam, "CsvDecimalPoint", -1));
    AkDCcutFc = std::strtod(ReadText(kParam, "AkDCcutFc", "0.5").c_str(), nullptr);
    AkDCcutOrder = ReadIntText(kParam, "AkDCcutOrder", "3");
    RtXYbufFlag = ReadInt(kParam, "RtXYbufFlag", 0);
    RtXYbufMarkSize = ReadInt(kParam, "RtXYbufMarkSize", 0);
    RtXYnotTrigClear = ReadInt(kParam, "RtXYnotTrigClear", 0);
    TrackRevo_map = ReadInt(kParam, "TrackRevo_map", 1000);
    TrackRevo_vch = ReadInt(kParam, "TrackRevo_vch", 100);
    CSVaxis3D = ReadIntText(kParam, "CSVaxis3D", "0");

    // All four folders end at FindDataPath when their key is missing, whichever default is passed:
    // an empty default fails ReadFolder's check, and FindDataPath as default leads to itself.
    PickupPath = ReadFolder("PickupPath", "");
    CSVpath = ReadFolder("CSVpath", FindDataPath);
    WavePath = ReadFolder("WavePath", "");
    TextImportTemplatePath = ReadFolder("TextImportTemplatePath", FindDataPath);

    DataFileRead_ChFlag = ReadIntText(kParam, "DataFileRead_ChFlag", "0");
    DataFileRead_TimeFlag = ReadIntText(kParam, "DataFileRead_TimeFlag", "0");
    PeakDetectOrder = ReadInt(kParam, "PeakDetectOrder", 0);
    // A missing key supplies all five parts through the default text. A key with fewer parts sets
    // only those, and the rest keep what the member already held.
    ParseFilterScale(ReadText(kParam, "FilterGraphScaleInfo", "0,100,1,1,-90"), FilterGraphScale);

    // WriteSettings has no key for these two log limits, so a save does not carry over a changed
    // value.
    MaxLogLine = ReadInt(kFile, "MaxLogLine", 10000);
    RemainLogLine = ReadInt(kFile, "RemainLogLine", 5000);
    MaxLine = ReadInt(kTextImport, "MaxLine", 1000);

    AnalysisFramePos = ReadInt(kParam, "AnalysisFramePos", 1);
    RMSdetectCount = ReadInt(kParam, "RMSdetectCount", 5000);
    // A count of 1 or less becomes 5000, not 2.
    if (RMSdetectCount < 2) RMSdetectCount = 5000;
    RpmSmoothingFlag = ReadInt(kParam, "RpmSmoothingFlag", 1) != 0 ? 1 : 0;
    RpmSmoothingLogThinningOutVal = ReadInt(kParam, "RpmSmoothingLogThinningOutVal", 1);
    if (RpmSmoothingLogThinningOutVal < 1) RpmSmoothingLogThinningOutVal = 1;
    // Must precede the sharing below, or the graphs would get values as they stood in the file.
    HoldSettingsInRange(*this);
    ShareGraphSettings();
}

// Starts from a copy of the current graph settings, so fields not assigned here survive, such as
// the input lock that ShareMagnifyMode sets. A new setting that the graphs read needs a line here
// as well as in ReadSettings.
void CMvxApp::ShareGraphSettings() {
    GraphAppSettings graph = GetGraphAppSettings();
    graph.graphBackColor = GraphBackColor;
    graph.gridColor = GridColor;
    graph.channelPeakHold = ChannelPHflag;
    graph.dcCutFc = AkDCcutFc;
    graph.dcCutOrder = AkDCcutOrder;
    graph.analysisFramePos = AnalysisFramePos;
    graph.dbAdjustSelector = dBadjustSelctor;
    graph.peakDetectCoef = PeakDetectCoef;
    graph.csvDecimalPoint = CsvDecimalPoint;
    graph.csvAxis3D = CSVaxis3D;
    graph.thinOutAnalysis = ThinOutAnalysisFlag;
    graph.csvSmoothingData = CSVsmoothingDataFlag;
    graph.rtXYbufFlag = RtXYbufFlag;
    graph.rtXYbufMarkSize = RtXYbufMarkSize;
    graph.trackRevoMap = TrackRevo_map;
    graph.trackRevoVch = TrackRevo_vch;
    graph.rpmSmoothing = RpmSmoothingFlag;
    // ReadSettings reads no key for this one; the graphs get whatever the application object holds
    // at the time.
    graph.rpmSmoothingLog = rpmSmoothingLog;
    graph.rpmLogEvery = RpmSmoothingLogThinningOutVal;
    SetGraphAppSettings(graph);
}

// Returns true only if each key was accepted and the file itself was written. On failure it shows
// the error to the user before returning false, so a caller need not report it again.
bool CMvxApp::WriteSettings() {
    // A failure left over from an earlier save would make WriteSetting skip every key of this one.
    settingsWriteFailed_ = false;
    plat::ProfileWriteScope once(iniPath);  // one write of the whole file: a large one saves fast
    WriteFolderSettings();
    WriteToolBarRects();
    for (int i = 0; i < 5; ++i) WriteSetting(kFile, kMemoKeys[i], MemoTitle[i]);
    WriteSetting(kFile, "ExcelPath", ExcelPath);
    WriteSetting(kFile, "GraphBackColor", FormatColorText(GraphBackColor));
    WriteSetting(kFile, "GridColor", FormatColorText(GridColor));

    // Writes to the "Param" section only. Keys of "File" and "TextImport" must go through
    // WriteSetting with their section named, or ReadSettings would not find them.
    const auto writeInt = [this](const char* key, int value) {
        WriteSetting(kParam, key, std::to_string(value));
    };
    writeInt("dBadjustSelctor", dBadjustSelctor);
    writeInt("CSVsmoothingDataFlag", CSVsmoothingDataFlag);
    writeInt("ThinOutAnalysisFlag", ThinOutAnalysisFlag);
    writeInt("PulseAdditionDisp", PulseAdditionDisp);
    writeInt("PulseTposZero", PulseTposZero);
    writeInt("PeakDetectCoef", PeakDetectCoef);
    writeInt("PickupDataLine", PickupDataLine);
    // Written as one list such as "1024,50,0", in the order in which ReadSettings fills the array.
    WriteSetting(kParam, "PickupParam_Averaging", FormatIntList(PickupParam_Averaging, 3));
    writeInt("PickupParam_HistogramReso", PickupParam_HistogramReso);
    WriteSetting(kParam, "TriggerWait_FontColor", FormatColorText(TriggerWait_FontColor));
    WriteSetting(kParam, "TriggerWait_BackColor", FormatColorText(TriggerWait_BackColor));
    WriteSetting(kParam, "TriggerSave_FontColor", FormatColorText(TriggerSave_FontColor));
    WriteSetting(kParam, "TriggerSave_BackColor", FormatColorText(TriggerSave_BackColor));
    writeInt("ChannelPHflag", ChannelPHflag);
    writeInt("dBadjustViewSplit", dBadjustViewSplit);
    writeInt("CsvDecimalPoint", CsvDecimalPoint);
    // Passes through "%g", so a cut-off entered with more than six significant digits comes back
    // rounded.
    WriteSetting(kParam, "AkDCcutFc", FormatDouble(AkDCcutFc));
    writeInt("AkDCcutOrder", AkDCcutOrder);
    writeInt("RtXYbufFlag", RtXYbufFlag);
    writeInt("RtXYbufMarkSize", RtXYbufMarkSize);
    writeInt("RtXYnotTrigClear", RtXYnotTrigClear);
    writeInt("TrackRevo_map", TrackRevo_map);
    writeInt("TrackRevo_vch", TrackRevo_vch);
    writeInt("CSVaxis3D", CSVaxis3D);

    // Saves the folders as the members hold them. One that ReadFolder replaced because it did not
    // exist is stored as the replacement, and the earlier path is then gone from the file.
    WriteSetting(kFile, "PickupPath", PickupPath);
    WriteSetting(kFile, "CSVpath", CSVpath);
    WriteSetting(kFile, "WavePath", WavePath);
    WriteSetting(kFile, "TextImportTemplatePath", TextImportTemplatePath);

    writeInt("DataFileRead_ChFlag", DataFileRead_ChFlag);
    writeInt("DataFileRead_TimeFlag", DataFileRead_TimeFlag);
    writeInt("PeakDetectOrder", PeakDetectOrder);
    WriteSetting(kParam, "FilterGraphScaleInfo", FormatFilterScale(FilterGraphScale));

    // Read back from the same section; this is the one key kept under "TextImport".
    WriteSetting(kTextImport, "MaxLine", std::to_string(MaxLine));

    writeInt("AnalysisFramePos", AnalysisFramePos);
    writeInt("RMSdetectCount", RMSdetectCount);
    writeInt("RpmSmoothingFlag", RpmSmoothingFlag != 0 ? 1 : 0);
    writeInt("RpmSmoothingLogThinningOutVal", RpmSmoothingLogThinningOutVal);

    // Writing the file can fail even after every key was accepted, so the result joins the same
    // flag before it is tested.
    if (!once.Commit()) settingsWriteFailed_ = true;
    if (!settingsWriteFailed_) return true;
    // Once per write; a failed write keeps the file as it was.
    ShowErrorMessageV(MainWindowHandle(), kErrorFileWrite, iniPath);
    return false;
}
