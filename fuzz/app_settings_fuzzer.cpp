// The settings file as the program reads it at start-up: the input is marovex.ini, read into
// the application object with its tool-bar layout. The values then hold what the program
// relies on (every value within its setting's range), and the file the program writes from them reads
// back to the same values: a second write gives the same file.
#include <cmath>
#include <cstdint>
#include <string>

#include "app/ext_classes.h"
#include "fuzz/fuzz_support.h"

namespace {

CExtApp& App() {
    static CExtApp app;
    return app;
}

std::string ReadAndWrite(const std::string& path) {
    CExtApp& app = App();
    app.iniPath = path;
    app.SetDefaultToolBarLayout();
    app.ReadSettings();
    if (app.PickupParam_HistogramReso < 1 || app.RMSdetectCount < 2 || app.RpmSmoothingLogThinningOutVal < 1)
        __builtin_trap();
    if (app.RpmSmoothingFlag != 0 && app.RpmSmoothingFlag != 1) __builtin_trap();
    for (const int flag :
         {app.FolderFlag, app.dBadjustSelctor, app.CSVsmoothingDataFlag, app.ThinOutAnalysisFlag,
          app.PulseAdditionDisp, app.PulseTposZero, app.ChannelPHflag, app.RtXYbufFlag, app.RtXYnotTrigClear,
          app.DataFileRead_ChFlag, app.DataFileRead_TimeFlag, app.CSVaxis3D, app.PeakDetectOrder,
          app.AnalysisFramePos, app.FilterGraphScale.xLog, app.FilterGraphScale.xInHz,
          app.FilterGraphScale.yDb})
        if (flag != 0 && flag != 1) __builtin_trap();
    for (const ToolBarLayoutRow& row : app.toolBarLayout)
        if ((row.visible != 0 && row.visible != 1) || (row.floating != 0 && row.floating != 1))
            __builtin_trap();
    if (app.PeakDetectCoef < 1 || app.AkDCcutOrder < 1 || app.AkDCcutOrder > 1024 || !(app.AkDCcutFc > 0.0) ||
        !std::isfinite(app.AkDCcutFc))
        __builtin_trap();
    if (app.RtXYbufMarkSize < 0 || app.RtXYbufMarkSize > 5 || app.dBadjustViewSplit < 0 ||
        app.dBadjustViewSplit > 6)
        __builtin_trap();
    if (app.TrackRevo_map < 1 || app.TrackRevo_map > 1000000 || app.TrackRevo_vch < 0 ||
        app.TrackRevo_vch > 0xFFFF)
        __builtin_trap();
    if (app.MaxLine < 1 || app.MaxLine > 1000000 || app.MaxLogLine < 0 || app.RemainLogLine < 0)
        __builtin_trap();
    const int* averaging = app.PickupParam_Averaging;
    if (averaging[0] < 256 || averaging[0] > 32768 || (averaging[0] & (averaging[0] - 1)) != 0 ||
        averaging[1] < 0 || averaging[1] > 99 || averaging[2] < 0)
        __builtin_trap();
    const int floor = app.FilterGraphScale.dbFloor;
    if (floor != -90 && floor != -60 && floor != -30 && floor != -10) __builtin_trap();
    if (!(app.FilterGraphScale.logRatio >= 10.0) || app.CsvDecimalPoint < -1 || app.CsvDecimalPoint > 20)
        __builtin_trap();
    app.iniPath = mvxfuzz::Folder() + "written.ini";
    mvxfuzz::WriteFile(app.iniPath, "");
    if (!app.WriteSettings()) __builtin_trap();
    return mvxfuzz::ReadFile(app.iniPath);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string first = ReadAndWrite(mvxfuzz::WriteInput("marovex.ini", data, size));
    const std::string copy = mvxfuzz::Folder() + "copy.ini";
    mvxfuzz::WriteFile(copy, first);
    if (ReadAndWrite(copy) != first) __builtin_trap();
    return 0;
}
