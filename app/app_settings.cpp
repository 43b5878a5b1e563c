// The settings file: sections "File", "Param" and "TextImport", one key per member of the
// application object. Reading takes the default of a missing key; a save writes the file once.
#include <cstdio>
#include <cstdlib>

#include "app/mvx_app.h"
#include "app/settings_text.h"
#include "data/util/error_codes.h"
#include "data/util/error_info.h"
#include "data/util/number_text.h"
#include "graph/core/graph_context.h"
#include "platform/file.h"
#include "platform/profile.h"

namespace {

constexpr const char* kFile = "File";
constexpr const char* kParam = "Param";
constexpr const char* kTextImport = "TextImport";

const char* const kMemoKeys[5] = {"MemoTitle1", "MemoTitle2", "MemoTitle3", "MemoTitle4", "MemoTitle5"};

std::string FormatDouble(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string FormatFilterScale(const FilterGraphScaleInfo& info) {
    char text[160];
    std::snprintf(text, sizeof text, "%d,%g,%d,%d,%d", info.xLog, info.logRatio, info.xInHz, info.yDb,
                  info.dbFloor);
    return text;
}

// Missing parts keep the field; the second part is a floating-point number.
void ParseFilterScale(std::string_view text, FilterGraphScaleInfo& info) {
    const std::vector<std::string> parts = SplitSettingList(text);
    int* const ints[] = {&info.xLog, nullptr, &info.xInHz, &info.yDb, &info.dbFloor};
    for (std::size_t i = 0; i < parts.size() && i < 5; ++i) {
        if (i == 1)
            info.logRatio = std::strtod(parts[i].c_str(), nullptr);
        else
            *ints[i] = static_cast<int>(std::strtol(parts[i].c_str(), nullptr, 10));
    }
}

}  // namespace

int CMvxApp::ReadInt(const char* section, const char* key, int defaultValue) const {
    return plat::GetProfileInt(iniPath, section, key, defaultValue);
}

int CMvxApp::ReadIntText(const char* section, const char* key, const char* defaultText) const {
    return static_cast<int>(
        std::strtol(plat::GetProfileString(iniPath, section, key, defaultText).c_str(), nullptr, 10));
}

std::string CMvxApp::ReadText(const char* section, const char* key, const std::string& defaultText) const {
    return plat::GetProfileString(iniPath, section, key, defaultText);
}

std::string CMvxApp::ReadFolder(const char* key, const std::string& defaultText) const {
    const std::string value = ReadText(kFile, key, defaultText);
    return !value.empty() && plat::FileExists(value) ? value : FindDataPath;
}

void CMvxApp::WriteSetting(const char* section, const char* key, const std::string& value) {
    if (settingsWriteFailed_) return;
    if (!plat::WriteProfileString(iniPath, section, key, value)) settingsWriteFailed_ = true;
}

void CMvxApp::ReadFolderSettings() {
    FindDataPath = ReadText(kFile, "FindDataPath", "");
    FindTemplatePath = ReadText(kFile, "FindTemplatePath", "");
    FolderFlag = ReadInt(kFile, "FolderFlag", 0);
}

void CMvxApp::WriteFolderSettings() {
    plat::ProfileWriteScope once(iniPath);
    WriteSetting(kFile, "FindDataPath", FindDataPath);
    WriteSetting(kFile, "FindTemplatePath", FindTemplatePath);
    WriteSetting(kFile, "FolderFlag", std::to_string(FolderFlag));
    if (!once.Commit()) settingsWriteFailed_ = true;
}

void CMvxApp::ReadSettings() {
    ReadFolderSettings();
    ReadToolBarRects();
    for (int i = 0; i < 5; ++i) MemoTitle[i] = ReadText(kFile, kMemoKeys[i], "Memo" + std::to_string(i + 1));
    ExcelPath = ReadText(kFile, "ExcelPath", "");
    GraphBackColor = ParseColorText(ReadText(kFile, "GraphBackColor", "255,255,255"));
    GridColor = ParseColorText(ReadText(kFile, "GridColor", "128,128,128"));

    dBadjustSelctor = ReadInt(kParam, "dBadjustSelctor", dBadjustSelctor);
    CSVsmoothingDataFlag = ReadInt(kParam, "CSVsmoothingDataFlag", 1);
    ThinOutAnalysisFlag = ReadInt(kParam, "ThinOutAnalysisFlag", 0);
    PulseAdditionDisp = ReadInt(kParam, "PulseAdditionDisp", 0);
    PulseTposZero = ReadInt(kParam, "PulseTposZero", 0);
    PeakDetectCoef = ReadInt(kParam, "PeakDetectCoef", 2);
    PickupDataLine = ReadInt(kParam, "PickupDataLine", 0);
    ParseIntList(ReadText(kParam, "PickupParam_Averaging", "1024,50,0"), PickupParam_Averaging, 3);
    PickupParam_HistogramReso = ReadInt(kParam, "PickupParam_HistogramReso", 256);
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

    PickupPath = ReadFolder("PickupPath", "");
    CSVpath = ReadFolder("CSVpath", FindDataPath);
    WavePath = ReadFolder("WavePath", "");
    TextImportTemplatePath = ReadFolder("TextImportTemplatePath", FindDataPath);

    DataFileRead_ChFlag = ReadIntText(kParam, "DataFileRead_ChFlag", "0");
    DataFileRead_TimeFlag = ReadIntText(kParam, "DataFileRead_TimeFlag", "0");
    PeakDetectOrder = ReadInt(kParam, "PeakDetectOrder", 0);
    ParseFilterScale(ReadText(kParam, "FilterGraphScaleInfo", "0,100,1,1,-90"), FilterGraphScale);

    MaxLogLine = ReadInt(kFile, "MaxLogLine", 10000);
    RemainLogLine = ReadInt(kFile, "RemainLogLine", 5000);
    MaxLine = ReadInt(kTextImport, "MaxLine", 1000);

    AnalysisFramePos = ReadInt(kParam, "AnalysisFramePos", 1);
    RMSdetectCount = ReadInt(kParam, "RMSdetectCount", 5000);
    if (RMSdetectCount < 2) RMSdetectCount = 5000;
    RpmSmoothingFlag = ReadInt(kParam, "RpmSmoothingFlag", 1) != 0 ? 1 : 0;
    RpmSmoothingLogThinningOutVal = ReadInt(kParam, "RpmSmoothingLogThinningOutVal", 1);
    if (RpmSmoothingLogThinningOutVal < 1) RpmSmoothingLogThinningOutVal = 1;
    ShareGraphSettings();
}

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
    graph.rpmSmoothingLog = rpmSmoothingLog;
    graph.rpmLogEvery = RpmSmoothingLogThinningOutVal;
    SetGraphAppSettings(graph);
}

bool CMvxApp::WriteSettings() {
    settingsWriteFailed_ = false;
    plat::ProfileWriteScope once(iniPath);  // one write of the whole file: a large one saves fast
    WriteFolderSettings();
    WriteToolBarRects();
    for (int i = 0; i < 5; ++i) WriteSetting(kFile, kMemoKeys[i], MemoTitle[i]);
    WriteSetting(kFile, "ExcelPath", ExcelPath);
    WriteSetting(kFile, "GraphBackColor", FormatColorText(GraphBackColor));
    WriteSetting(kFile, "GridColor", FormatColorText(GridColor));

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
    WriteSetting(kParam, "PickupParam_Averaging", FormatIntList(PickupParam_Averaging, 3));
    writeInt("PickupParam_HistogramReso", PickupParam_HistogramReso);
    WriteSetting(kParam, "TriggerWait_FontColor", FormatColorText(TriggerWait_FontColor));
    WriteSetting(kParam, "TriggerWait_BackColor", FormatColorText(TriggerWait_BackColor));
    WriteSetting(kParam, "TriggerSave_FontColor", FormatColorText(TriggerSave_FontColor));
    WriteSetting(kParam, "TriggerSave_BackColor", FormatColorText(TriggerSave_BackColor));
    writeInt("ChannelPHflag", ChannelPHflag);
    writeInt("dBadjustViewSplit", dBadjustViewSplit);
    writeInt("CsvDecimalPoint", CsvDecimalPoint);
    WriteSetting(kParam, "AkDCcutFc", FormatDouble(AkDCcutFc));
    writeInt("AkDCcutOrder", AkDCcutOrder);
    writeInt("RtXYbufFlag", RtXYbufFlag);
    writeInt("RtXYbufMarkSize", RtXYbufMarkSize);
    writeInt("RtXYnotTrigClear", RtXYnotTrigClear);
    writeInt("TrackRevo_map", TrackRevo_map);
    writeInt("TrackRevo_vch", TrackRevo_vch);
    writeInt("CSVaxis3D", CSVaxis3D);

    WriteSetting(kFile, "PickupPath", PickupPath);
    WriteSetting(kFile, "CSVpath", CSVpath);
    WriteSetting(kFile, "WavePath", WavePath);
    WriteSetting(kFile, "TextImportTemplatePath", TextImportTemplatePath);

    writeInt("DataFileRead_ChFlag", DataFileRead_ChFlag);
    writeInt("DataFileRead_TimeFlag", DataFileRead_TimeFlag);
    writeInt("PeakDetectOrder", PeakDetectOrder);
    WriteSetting(kParam, "FilterGraphScaleInfo", FormatFilterScale(FilterGraphScale));

    WriteSetting(kTextImport, "MaxLine", std::to_string(MaxLine));

    writeInt("AnalysisFramePos", AnalysisFramePos);
    writeInt("RMSdetectCount", RMSdetectCount);
    writeInt("RpmSmoothingFlag", RpmSmoothingFlag != 0 ? 1 : 0);
    writeInt("RpmSmoothingLogThinningOutVal", RpmSmoothingLogThinningOutVal);

    if (!once.Commit()) settingsWriteFailed_ = true;
    if (!settingsWriteFailed_) return true;
    // Once per write; a failed write keeps the file as it was.
    ShowErrorMessageV(MainWindowHandle(), kErrorFileWrite, iniPath);
    return false;
}
