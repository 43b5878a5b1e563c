// The command-enable table: 147 rows built from 34 patterns of enable values, in the order the
// menus list their commands. "+" enables, "-" disables, one sign per kind of graph on display.
#include <cstring>
#include <iterator>
#include <string_view>

#include "app/mvx_app.h"
#include "res/command_ids.h"

namespace {

// Enable values shared by a group of commands. RowOf copies them into one row per id, so changing
// a sign here changes the built row of every command in ids; a command that must differ has to
// move to another pattern.
struct Pattern {
    // One value per operating state, whatever graph is on display. OnUpdateCommandUI tests the
    // states in a fixed sequence and a later match replaces an earlier one, so euDialog overrides
    // the monitoring and dataFile signs while its flag is set, and dbDialog overrides euDialog.
    int noState, startWait, dbMonitorStart, euDialog, dbDialog;
    // A sign's position is its column in kEnableColumns of command_enable.cpp, counted from 0:
    // main T-Y view 0, bar graph 1, FFT-3D view 2, T-Y pane 3, X-Y pane 4. Reordering that table
    // without these strings would silently give the values to other kinds of graph.
    std::string_view conditionOnly;  // 26 kinds
    // The same order without the four 3D views, so the T-Y pane is at 2 and the X-Y pane at 3; the
    // single plus of kCmdGraphClear at position 3 therefore means the X-Y pane. A kind without a
    // column here uses position 0, the main T-Y view.
    std::string_view monitoring;     // 22 kinds
    // The same order without the bar graph, so the FFT-3D view is at 1, the T-Y pane at 2, the X-Y
    // pane at 3 and the 2D FFT pane at 4. The single plus of kCmdDataDbCalibration at position 4
    // therefore means the 2D FFT pane.
    std::string_view dataFile;       // 25 kinds
    // The list only refers to its ids. They live as long as kPatterns because that table is
    // brace-initialized in place; a Pattern copied from a shorter-lived one would be left with a
    // dangling list.
    std::initializer_list<int> ids;
};

// clang-format off
const Pattern kPatterns[] = {
    {1, 0, 0, 0, 0, "++++++++++++++++++++++++++", "----------------------", "+++++++++++++++++++++++++",
     {ID_FILE_OPEN, kCmdNewTestCondition, kCmdOpenTestCondition, kCmdOpenTemplate, kPopupLxDataCopy,
      kCmdLxCopyMemoryToPc, kCmdLxCopyMemoryToMo, kCmdLxCopyMoToPc, kCmdEnvironment, kCmdReadTeds,
      kCmdOutputStart}},
    {0, 0, 0, 0, 0, "++++++++++++++++++++++++++", "----------------------", "+++++++++++++++++++++++++",
     {kCmdSaveAsTemplate, kCmdDeleteVirtualChannel, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW,
      ID_FILE_PRINT_SETUP, kCmdMonitorStart, kCmdViewFft3D, kCmdViewCrTrack3D, kCmdViewCbTrack3D,
      kCmdViewFreqTrack3D}},
    {0, 0, 0, 0, 0, "--------------------------", "----------------------", "-------------------------",
     {kPopupImport, kCmdImportDove, kCmdImportText, kPopupExport, kCmdExportDove}},
    {0, 0, 0, 0, 0, "--------------------------", "----------------------", "+++++++++++++++++++++++++",
     {kPopupFileSwitch, kCmdPreviousFile, kCmdNextFile, kPopupExtract, kCmdExtractAll,
      kPopupCsvOutput, kCmdDataCsvAll, kCmdSoundPlayback, kCmdDataPrint, kCmdCopyBoth,
      kCmdDataCalculation, kCmdDataFilter, kCmdDataIntegral, kPopupDataSplit, kCmdDataSplitRange,
      kCmdDataSplitTrigger, kCmdResampling, kCmdBatchExtract, kCmdBatchCsv, kCmdBatchPrint,
      kCmdBatchCalc, kCmdBatchFilter, kCmdBatchSplit, kCmdBatchResampling}},
    {0, 0, 1, 0, 0, "--------------------------", "++++++++++++++++++++++", "-------------------------",
     {kCmdMonitorStop, kCmdZeroCorrection}},
    {0, 0, 0, 0, 0, "--------------------------", "++++++++++++++++++++++", "-------------------------",
     {kCmdTriggerStart, kCmdTriggerStop}},
    {0, 0, 1, 0, 0, "--------------------------", "----------------------", "-------------------------",
     {kCmdDbCalibration}},
    {0, 0, 1, 0, 0, "++++++++++++++++++++++++++", "----------------------", "+++++++++++++++++++++++++",
     {kCmdTestCondition}},
    {0, 0, 0, 0, 0, "++++++++++++++++++++++++++", "++++++++++++++++++++++", "+++++++++++++++++++++++++",
     {kCmdOutputEnd, kPopupOutputEvent, kCmdOutputPrevEvent, kCmdOutputNextEvent, kCmdOutputPlay,
      kCmdOutputPause, kCmdOutputStop, kCmdViewMulti, kCmdViewList, kCmdPrevView, kCmdNextView}},
    {0, 0, 0, 0, 0, "-+++++++++++++++++++++++++", "-+++++++++++++++++++++", "-++++++++++++++++++++++++",
     {kCmdViewMainTy}},
    {0, 0, 0, 0, 0, "+-++++++++++++++++++++++++", "+-++++++++++++++++++++", "-------------------------",
     {kCmdViewBarGraph}},
    {0, 0, 0, 0, 0, "---+++++++++-++++-++++-+++", "--++++++++++++++++++++", "--+++++++++-++++-++++-+++",
     {kPopupSplitPattern, kCmdSplitSingle, kCmdSplitMulti2, kCmdSplitMulti3, kCmdSplitMulti4,
      kCmdSplitMulti3A, kCmdSplitMulti3B, kCmdSplitCross, kCmdDeleteView, kPopupGraphSwitch,
      kCmdGraphTy, kCmdGraphXy, kCmdGraphFft2D, kCmdAnalysisTransferFunction, kCmdAnalysisCoherence,
      kCmdAnalysisCrossSpectrum, kCmdAnalysisAutoCorrelation, kCmdAnalysisCrossCorrelation,
      kCmdAnalysisCrTrack2D, kCmdAnalysisCrTrackRpm, kCmdAnalysisCrTrackContour,
      kCmdAnalysisCrTrackCampbell, kCmdAnalysisCbTrack2D, kCmdAnalysisCbTrackRpm,
      kCmdAnalysisCbTrackContour, kCmdAnalysisCbTrackCampbell, kCmdAnalysisFreqTrack2D,
      kCmdAnalysisFreqTrackRpm, kCmdAnalysisFreqTrackContour}},
    {0, 0, 0, 0, 0, "--++++++++++++++++++++++++", "--++++++++++++++++++++", "-++++++++++++++++++++++++",
     {kCmdAddView}},
    {0, 0, 0, 0, 0, "---+++++++++-++++-++++-+++", "----------------------", "--+++++++++-++++-++++-+++",
     {kCmdGraphColorContour}},
    {0, 0, 1, 0, 1, "--+--+++++++++++++++++++++", "----+++++++-----------", "-+--+++++++++++++++++++++",
     {kCmdParameterSettings}},
    {0, 0, 1, 1, 1, "++++++++++++++++++++++++++", "+++++-+++++-----------", "+++++++++++++++++++++++++",
     {kCmdDisplaySettings}},
    {0, 0, 0, 0, 0, "+--++---------------------", "+-++------------------", "+-++---------------------",
     {kCmdGroupList, kPopupGroupSwitch, kCmdPrevGroup, kCmdNextGroup, kCmdGroupSettings,
      kCmdAddGroup, kCmdDeleteGroup}},
    {0, 0, 0, 0, 0, "+-++++++++++++++++++++++++", "----------------------", "+++++++++++++++++++++++++",
     {kCmdZoom, kCmdZoomBack, kCmdTimeRangeBar}},
    {0, 0, 1, 1, 1, "+-++++++++++++++++++++++++", "+-++++++++++++++++++++", "+++++++++++++++++++++++++",
     {kCmdXAxisDouble, kCmdXAxisHalf, kCmdYAxisDouble, kCmdYAxisHalf}},
    {0, 0, 0, 0, 0, "--+---+-----+--+++--+++--+", "-----+-------++--++--+", "-+---+-----+--+++--+++--+",
     {kCmdZAxisDouble, kCmdZAxisHalf}},
    {0, 0, 0, 0, 0, "--------------------------", "----------------------", "--+++++++++-++++-++++-+++",
     {kCmdSyncAllGraphs}},
    {0, 0, 0, 0, 0, "--------------------------", "+-++++++++++++++++++++", "-------------------------",
     {kCmdPause}},
    {0, 0, 0, 0, 0, "--+---+-----+-++++-++++-++", "----------------------", "-+---+-----+-++++-++++-++",
     {kCmdCursorAlwaysShown}},
    {0, 0, 0, 0, 0, "--+---------+----+----+---", "----------------------", "-+---------+----+----+---",
     {kCmd3DFastDisplay}},
    {0, 0, 1, 1, 1, "--------------------------", "----------------------", "+++-+++++++++++++++++++++",
     {kCmdAutoScale}},
    {0, 0, 0, 0, 0, "--------------------------", "---+------------------", "-------------------------",
     {kCmdGraphClear}},
    {0, 0, 0, 0, 0, "++++++++++++++++++++++++++", "---+------------------", "+++++++++++++++++++++++++",
     {kCmdComment, kCmdTriggerMemo}},
    {1, 1, 1, 1, 1, "++++++++++++++++++++++++++", "++++++++++++++++++++++", "+++++++++++++++++++++++++",
     {kCmdToggleFileBar, kCmdToggleGroupBar, kCmdToggleMainBar, kCmdToggleTimeBar, kCmdToggleViewBar, kCmdToggleViewEditBar,
      kCmdToggleScaleBar, kCmdToggleDataBar}},
    {0, 0, 0, 0, 0, "--------------------------", "----------------------", "-+--+-+++++++---++---++--",
     {kCmdAveraging, kCmdAveragingEnd}},
    {0, 0, 0, 0, 0, "--------------------------", "----------------------", "++++-+-----+-++++-++++-++",
     {kCmdExtractRange, kCmdDataCsvRange}},
    {0, 0, 0, 0, 0, "--------------------------", "----------------------", "+++--------+----+----+---",
     {kCmdDataLongPrint, kCmdBatchLongPrint}},
    {0, 0, 0, 0, 0, "--------------------------", "----------------------", "+-+----------------------",
     {kCmdDataEuConversion, kCmdDataCsvChannelsAll, kCmdDataCsvChannelsRange,
      kCmdBatchEuConversion}},
    {0, 0, 0, 0, 0, "--------------------------", "----------------------", "----+--------------------",
     {kCmdDataDbCalibration, kCmdBatchDbCalibration}},
    {0, 0, 0, 0, 0, "--------------------------", "----------------------", "-+--+-+++++--------------",
     {kCmdCursorPeak}},
};

// Position here becomes the row index in commandTable: ID_FILE_OPEN is row 0, kCmdNewTestCondition
// row 1. A new command needs an entry here, an entry in a pattern, and a higher count in the
// assertion below. Without an entry here FindCommandRow finds nothing and OnUpdateCommandUI leaves
// the command alone.
const int kRowOrder[] = {
    ID_FILE_OPEN, kCmdNewTestCondition, kCmdOpenTestCondition, kCmdOpenTemplate, kCmdSaveAsTemplate,
    kPopupLxDataCopy, kCmdLxCopyMemoryToPc, kCmdLxCopyMemoryToMo, kCmdLxCopyMoToPc, kPopupImport,
    kCmdImportDove, kCmdImportText, kPopupExport, kCmdExportDove, kPopupFileSwitch,
    kCmdPreviousFile, kCmdNextFile, kCmdDeleteVirtualChannel, ID_FILE_PRINT_DIRECT,
    ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, kCmdEnvironment, kCmdMonitorStart, kCmdMonitorStop,
    kCmdTriggerStart, kCmdTriggerStop, kCmdZeroCorrection, kCmdDbCalibration, kCmdReadTeds,
    kCmdTestCondition,
    kCmdOutputStart, kCmdOutputEnd, kPopupOutputEvent, kCmdOutputPrevEvent, kCmdOutputNextEvent,
    kCmdOutputPlay, kCmdOutputPause, kCmdOutputStop, kCmdViewMainTy, kCmdViewBarGraph,
    kCmdViewFft3D, kCmdViewCrTrack3D, kCmdViewCbTrack3D, kCmdViewFreqTrack3D, kCmdViewMulti,
    kPopupSplitPattern, kCmdSplitSingle, kCmdSplitMulti2, kCmdSplitMulti3, kCmdSplitMulti4,
    kCmdSplitMulti3A, kCmdSplitMulti3B, kCmdSplitCross, kCmdAddView, kCmdDeleteView, kCmdViewList,
    kPopupGraphSwitch, kCmdGraphTy, kCmdGraphXy, kCmdGraphFft2D,
    kCmdGraphColorContour, kCmdAnalysisTransferFunction, kCmdAnalysisCoherence,
    kCmdAnalysisCrossSpectrum, kCmdAnalysisAutoCorrelation, kCmdAnalysisCrossCorrelation,
    kCmdAnalysisCrTrack2D, kCmdAnalysisCrTrackRpm, kCmdAnalysisCrTrackContour,
    kCmdAnalysisCrTrackCampbell, kCmdAnalysisCbTrack2D, kCmdAnalysisCbTrackRpm,
    kCmdAnalysisCbTrackContour, kCmdAnalysisCbTrackCampbell, kCmdAnalysisFreqTrack2D,
    kCmdAnalysisFreqTrackRpm, kCmdAnalysisFreqTrackContour, kCmdParameterSettings,
    kCmdDisplaySettings, kCmdGroupList, kPopupGroupSwitch, kCmdPrevGroup, kCmdNextGroup,
    kCmdGroupSettings, kCmdAddGroup, kCmdDeleteGroup, kCmdZoom, kCmdZoomBack, kCmdXAxisDouble,
    kCmdXAxisHalf,
    kCmdYAxisDouble, kCmdYAxisHalf, kCmdZAxisDouble, kCmdZAxisHalf, kCmdSyncAllGraphs, kCmdPause,
    kCmdTimeRangeBar, kCmdCursorAlwaysShown, kCmd3DFastDisplay, kCmdAutoScale, kCmdGraphClear,
    kCmdPrevView, kCmdNextView, kCmdComment, kCmdTriggerMemo,
    kCmdToggleFileBar, kCmdToggleGroupBar, kCmdToggleMainBar, kCmdToggleTimeBar, kCmdToggleViewBar, kCmdToggleViewEditBar, kCmdToggleScaleBar,
    kCmdToggleDataBar, kCmdAveraging, kCmdAveragingEnd, kPopupExtract, kCmdExtractAll, kCmdExtractRange,
    kPopupCsvOutput, kCmdDataCsvAll,
    kCmdDataCsvRange, kCmdDataLongPrint, kCmdSoundPlayback, kCmdDataPrint, kCmdCopyBoth,
    kCmdDataCalculation, kCmdDataFilter, kCmdDataIntegral, kPopupDataSplit, kCmdDataSplitRange,
    kCmdDataSplitTrigger, kCmdDataEuConversion, kCmdDataDbCalibration, kCmdResampling,
    kCmdCursorPeak,
    kCmdDataCsvChannelsAll, kCmdDataCsvChannelsRange, kCmdBatchExtract, kCmdBatchCsv,
    kCmdBatchLongPrint, kCmdBatchPrint, kCmdBatchCalc, kCmdBatchFilter, kCmdBatchSplit,
    kCmdBatchEuConversion, kCmdBatchDbCalibration, kCmdBatchResampling,
};
// clang-format on
static_assert(sizeof kRowOrder / sizeof kRowOrder[0] == 147);

// Turns a string of signs into integers, "-+-" giving 0, 1, 0. N is deduced from the array, so one
// function serves the three blocks of different length.
template <std::size_t N>
void Fill(int (&values)[N], std::string_view signs) {
    // Stops at the shorter of the two: surplus signs are ignored, and missing ones leave the
    // remaining values as they were. Any character other than a plus counts as disabled.
    for (std::size_t i = 0; i < N && i < signs.size(); ++i) values[i] = signs[i] == '+' ? 1 : 0;
}

// Builds the row of one command by searching the patterns from the top. For kCmdZoom it finds
// "+-++..." for conditionOnly, so conditionOnly[1], the bar graph, becomes 0, while its monitoring
// values are all 0 and its dataFile values all 1.
CommandRow RowOf(int id) {
    CommandRow row;
    row.id = id;
    for (const Pattern& pattern : kPatterns) {
        for (int member : pattern.ids) {
            if (member != id) continue;
            row.noState = pattern.noState;
            row.startWait = pattern.startWait;
            row.dbMonitorStart = pattern.dbMonitorStart;
            row.euDialog = pattern.euDialog;
            row.dbDialog = pattern.dbDialog;
            // The signs are unpacked once here, so that the PickEnable methods can index the row
            // directly by column at every update.
            Fill(row.conditionOnly, pattern.conditionOnly);
            Fill(row.monitoring, pattern.monitoring);
            Fill(row.dataFile, pattern.dataFile);
            // The first pattern holding the id wins; listing the id again in a later pattern has
            // no effect.
            return row;
        }
    }
    // An id in no pattern still gets a row, with the id set and everything else at CommandRow's
    // defaults, so the rows after it keep their positions.
    return row;
}

}  // namespace

// Has to run before ApplyCommandOverrides and before the handlers are registered from the rows,
// the order AddCommandEnableHandlers follows. Running it again discards whatever was changed in
// the rows since.
void CMvxApp::BuildCommandTable() {
    // Without this a second call would append another 147 rows behind the first ones.
    commandTable.clear();
    // Held for the program's life: no room beyond its rows.
    commandTable.reserve(std::size(kRowOrder));
    for (int id : kRowOrder) commandTable.push_back(RowOf(id));
}

// Gives the index that OnUpdateCommandUI and the PickEnable methods use on commandTable. It
// searches by id, so callers need not know the row order.
int CMvxApp::FindCommandRow(int id) {
    for (std::size_t i = 0; i < commandTable.size(); ++i)
        if (commandTable[i].id == id) return static_cast<int>(i);
    // Also the answer for every id while the table is still empty. Callers must test for it before
    // indexing, as OnUpdateCommandUI does.
    return -1;
}
