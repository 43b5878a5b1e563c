// CMvxMainFrame: the single top-level window of the program: the main menu with its
// accelerators, the title, the toolbars with their controls and the status bar, the timers of
// the periodic check, the live redraw and the analog output, and the messages that the graphs,
// the acquisition threads and other copies of the program post to it. The constructor
// registers the commands and messages a menu (or a part of one) at a time, each group from the
// file that holds its handlers; the members below are grouped the same way.
//
// Where its members live: mvx_main_frame.cpp: construction, the window's size limits, the
// close box, the mouse wheel and the 30-second check; main_frame_bars.cpp,
// main_frame_controls.cpp, main_frame_combos.cpp and main_frame_status.cpp: the bars, their
// controls, the combos, the title, the status panes and the time bar with its frame steps;
// main_frame_messages.cpp: the frame's own messages, the trigger-delete notice, the pane
// selection and the view steps; main_road.cpp, main_road_condition.cpp, main_road_data.cpp,
// main_road_measure.cpp and main_road_monitor.cpp: the File and Measurement menus (main_road.h
// and main_road_links.cpp: the few operations of other parts they reach); view_cmds.cpp, display_cmds.cpp,
// group_cmds.cpp and graph_settings_cmds.cpp: the View and Display menus; print_commands.cpp,
// extract_cmds.cpp, calc_cmds.cpp, resampling_cmds.cpp, split_cmds.cpp, cursor_cal_cmds.cpp and
// averaging_cmds.cpp: the Data menu; virtual_channel_cmds.cpp, dove_cmds.cpp,
// text_import_cmds.cpp and lx_data_copy_cmds.cpp: the rest of the File menu;
// analog_output_cmds.cpp: the Analog-output menu and bar; batch_cmds.cpp: the Batch menu.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/averaging_dlg.h"
#include "app/cursor_cal_dlgs.h"
#include "app/start_wait_dlg.h"
#include "app/toolbars.h"
#include "calc/special_params.h"
#include "condition/lx_test_cond_dlg.h"
#include "manager/data_file_manager.h"
#include "manager/dove_exporter.h"
#include "platform/gdi_object.h"
#include "platform/gui/frame_wnd.h"

class CDC;
class CViewGraph;

// Where a bar goes at start-up: its saved rectangle (relative to the frame window when docked,
// in screen coordinates when floating), the bar and its layout row's toggle command.
struct SliderSource;
struct ViewKind;

struct BarPlacement {
    RECT rect{};
    CControlBar* bar = nullptr;
    int toggleCommand = -1;
};

class CLxDataManager;
struct OutputSourceRecord;
struct ToolBarLayoutRow;
class CCalcExecutor;
class CTriggerSplitter;
struct ErrorInfo;

class CMvxMainFrame : public CFrameWnd {
public:
    CMvxMainFrame();
    // The layout rows forget the bars that go with the frame.
    ~CMvxMainFrame() override;

    // Creates the bars and places them as the application's layout rows say; the
    // analog-output bar stays hidden until analog output opens it.
    int OnCreate() override;
    // Records where each bar stands before the window goes.
    BOOL DestroyWindow() override;

    // The control bars (main_frame_bars.cpp): 0, or -1 at the first bar that cannot be made.
    virtual int CreateBars();
    virtual int CreateStatusBar();
    virtual void DockBars();
    virtual void RestoreFloatingBars();
    virtual void SaveBarRects();
    // Where one bar stands now: its window rectangle, relative to the frame window when docked.
    void SaveBarRect(ToolBarLayoutRow& row);
    virtual void ShowOutputBar(BOOL show);
    virtual void DockControlBarLeftOf(CControlBar* bar, CControlBar* leftOf);
    // Hides the bars whose layout row says hidden, and the output bar while no output runs.
    virtual void UpdateToolBarChecks();
    // Hides the menu bar (keeping it) or puts it back; a second call the same way does nothing.
    virtual void ShowMenuBar(BOOL show);
    virtual void ShowStatusBar(BOOL show);
    BOOL IsMenuBarHidden() const { return m_hHiddenMenu != nullptr; }
    // The frame's relayout, then the bar checks and the title unless monitoring.
    void RecalcLayout(BOOL notify = TRUE) override;

    // The window opens at 1024 x 768.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The close box asks the exit question; on Yes it ends what runs in the current workspace
    // (trigger recording, then monitoring) before the window closes.
    void OnSysCommand(UINT id, LPARAM lParam) override;

    // Title, status panes and time bar (main_frame_status.cpp).
    // The window title: the product and edition marking, what is open, the current view and
    // the measurement state.
    virtual void UpdateTitle();
    virtual void UpdateBufferStatus();
    virtual void UpdateTimeStatus();
    // The message pane after an open: how many rows a data file cut short still gave; the
    // note of an earlier open goes when the new data is whole.
    void ShowShortDataNote();
    // After an open: the resampled-data files of the record that could not be read, each named
    // once with its read error (their panes stay empty).
    void ReportUnreadResampledFiles();
    virtual void UpdateDisplays();
    virtual void UpdateTimeSlider();
    // What the slider takes from the current view of that kind: time position, step and the
    // analysis range of the tracking graphs.
    SliderSource GetSliderSource(const ViewKind& kind, CViewGraph* view);
    // Shows a time (ms) as h:mm:ss; the same whole second is not written twice.
    virtual void UpdateTimeText(double ms);
    virtual void UpdateTimeBarColors();
    // The time one analysis frame advances (ms) for a spectrum pane's and a correlation
    // pane's settings record; 1.0 when the channel is missing or not a sampled signal.
    virtual double GetFrameStepTime(const BYTE* fftSettings);
    virtual double GetFrameStepTime2(const BYTE* corrSettings);
    void OnPrevFrame();
    void OnNextFrame();

    // Toolbar combos and file bar (main_frame_combos.cpp).
    virtual void UpdateFileBar();
    virtual void UpdateTriggerCount(const CDataFileManager::RecordingFigures& figures);
    virtual void FillFileCombo();
    virtual void SelectFileCombo(const char* name);
    virtual void FillGroupCombo();
    virtual void SelectGroupCombo();
    virtual void FillOutputEventCombo();
    virtual void SelectOutputEvent(int index);
    virtual void SetOutputMode(int mode);
    virtual void FillViewCombo();
    virtual void FillSplitCombo();
    virtual void FillGraphCombo();
    // Brings the file bar (refilled when `all`), time slider, combos and title up to date.
    virtual void RefreshViewCombos(BOOL all);

    // User messages and navigation (main_frame_messages.cpp).
    virtual void SelectPaneGraph(int index);
    virtual void SelectPaneGraph2(int index);
    // The range record of the current view (ten words, the two doubles after the first in
    // ascending order); -1 when the view has none.
    virtual int QueryViewSet(std::int32_t* range);
    virtual void OnPrevView();
    virtual void OnNextView();
    // Draws the current view's cursor markers once more (which removes them) before a
    // command changes what they stand on.
    void RemoveCursorMarkers();
    // Another process deleted trigger data ("TrigDelete.txt" beside the settings file).
    void OnTriggerDeleted();

    // Shows or hides each toolbar as its layout row's visible flag says.
    virtual void ApplyToolBarLayout();
    // Opens a data file of the current workspace by full path (the command line's file
    // argument, the trigger-file watch); a failure is reported with the data manager's error
    // and leaves the views alone. True on success.
    virtual bool OpenDataFile(const char* path);
    // Ends monitoring: stops and releases the acquisition, saves the condition and reopens what
    // was measured (the last trigger file, else the condition). Every failure is shown and the
    // stop goes on; the program always ends idle.
    virtual void StopMonitor();

    // The graph-settings commands (graph_settings_cmds.cpp).
    void AddGraphSettingsCommands();
    void OnParameterSettings();
    void OnDisplaySettings();
    // The View menu and the graph switch (view_cmds.cpp). A split pattern applies to a multi
    // view whose layout is not fixed; a graph switch replaces the selected pane of a multi view.
    void AddViewCommands();
    virtual void ApplySplitPattern(int code);
    virtual void SwitchPaneGraph(int analysisType);
    // The n-th (0 to 4) of the last five views, never a built-in one.
    virtual void ActivateUserView(int n);
    void ShowBuiltInView(int viewType);
    void OnAddView();
    void OnDeleteView();
    void OnViewList();
    // The 30-second periodic check (timer 1004).
    virtual void StartPeriodicCheckTimer();
    virtual void StopPeriodicCheckTimer();
    // Analog output (analog_output_cmds.cpp): the Analog-output menu and bar, its redraw
    // timers and the output-event bar. OnOutputEnd ends a running output and reopens the
    // condition; the frame's close runs it too.
    void AddAnalogOutputCommands();
    void OnOutputStart();
    virtual void OnOutputEnd();
    void OnOutputPrevEvent();
    void OnOutputNextEvent();
    void OnOutputPlay();
    void OnOutputPause();
    void OnOutputStop();
    LRESULT OnOutputEventEnded(WPARAM wParam, LPARAM lParam);
    // Prepares the output monitor and starts its redraw and elapsed-time timers: 0, or -1
    // (reported, the output closed) when the monitor cannot be prepared.
    virtual int StartOutputTimers();
    // Ends the output monitor's display and reopens the condition.
    virtual void StopOutput();
    // The output bar's settings controls while not playing, its read-out while playing.
    virtual void UpdateEventBar();
    // The LX data-copy dialog in its analog-output mode: 1 when it made a recording available
    // on the PC and names its condition (folder, file name), 0 when it chose a recording for
    // the open condition, -1 when cancelled.
    virtual int RunOutputSourceDialog(OutputSourceRecord& source, std::string& folder, std::string& condFile);
    virtual void DeleteTrigDelete();

    UINT m_nPeriodicTimer = 0;
    int m_bTrigFileWatchBusy = 0;
    std::int64_t m_tTrigFileTime = 0;
    HMENU m_hHiddenMenu = nullptr;

    // The main road (main_road_*.cpp): conditions and templates, opening and switching data
    // files, monitoring and the Measurement menu. User-interface thread.
    void AddRoadCommands();
    void OnNewTestCondition();
    void OnOpenTestCondition();
    void OnOpenTemplate();
    void OnSaveAsTemplate();
    void OnOpenData();
    void OnPreviousFile();
    void OnNextFile();
    // After a file switch: the combos, the tracking analyses and notice 15 to the graphs.
    virtual void RemoveTriggerFiles();
    virtual int BuildFileList() { return 0; }
    void OnMonitorStart();
    void OnMonitorStop();
    LRESULT OnStartMonitorNow(WPARAM wParam, LPARAM lParam);
    LRESULT OnCancelStartWait(WPARAM wParam, LPARAM lParam);
    LRESULT OnAcquisitionError(WPARAM wParam, LPARAM lParam);
    LRESULT OnAcquisitionEnd(WPARAM wParam, LPARAM lParam);
    virtual void StartWaitDialog(const std::time_t* now);
    virtual void EndWaitDialog();
    virtual void LeaveWaterfallView();
    void OnTriggerStart();
    void OnTriggerStop();
    void OnZeroCorrection();
    void OnDbCalibration();
    void OnReadTeds();
    void OnTestCondition();
    // The test-condition editor on a data manager's condition (`mode` 0 new, 1 edit; `group`
    // the group context); IDOK when the user accepted it. With a save step, OK runs it and ends
    // the editor only once the condition is stored.
    virtual INT_PTR RunConditionEditor(CLxDataManager& manager, int mode, int group,
                                       const CLxTestCondDlg::SaveStep& save = {});
    // The data-file list dialog in single mode: the folder and file chosen and, when the
    // user picked them, the channels to read. IDOK when a file was chosen.
    virtual INT_PTR RunDataFileListDialog(std::string& folder, std::string& name, std::vector<int>& channels);
    // The current time of monitor starts and the start-wait clock, in seconds.
    std::time_t Now() const { return m_clockNow ? m_clockNow() : std::time(nullptr); }
    // Tests set their own clock.
    std::function<std::time_t()> m_clockNow;
    UINT_PTR m_nMonitorTimer = 0;
    UINT_PTR m_nElapsedTimer = 0;
    UINT_PTR m_nWaitClockTimer = 0;
    // When the prepared monitor is to start.
    std::time_t m_tMonitorStart = 0;
    std::unique_ptr<CStartWaitDlg> m_startWaitDlg;

    CToolBar m_wndMainBar;
    CTimeToolBar m_wndTimeBar;
    CFileToolBar m_wndFileBar;
    CGroupToolBar m_wndGroupBar;
    COutputToolBar m_wndOutputBar;
    CViewToolBar m_wndViewBar;
    CViewEditToolBar m_wndViewEditBar;
    CToolBar m_wndScaleBar;
    CMoToolBar m_wndMoBar;
    CEventToolBar m_wndEventBar;
    CDataToolBar m_wndDataBar;
    int m_cursorViewIndex[3] = {-1, -1, -1};
    int m_bDisplayBusy = 0;
    CViewGraph* m_monitorCopiedView = nullptr;  // copied by the live tick, drawn once it lets go of the data
    bool m_bShortDataNoteShown = false;
    int m_nShownSeconds = -1;
    int m_doveImportFlags[2] = {0, 0};
    CStatusBar m_wndStatusBar;
    // The controls' font in the toolbars, and its bold cut for the time text.
    CFont m_fontBar;
    CFont m_fontBarBold;
    std::vector<BarPlacement> m_dockedBars;
    std::vector<BarPlacement> m_floatingBars;

    // The Data menu's print and CSV output commands (print_commands.cpp).
    void AddPrintCommands();
    virtual void OnDataPrint();
    virtual void OnDataLongPrint();
    virtual void OnDataCsvAll();
    virtual void OnDataCsvRange();
    virtual void OnDataCsvChannelsAll();
    virtual void OnDataCsvChannelsRange();

    // Data > 抽出 and 音再生, File > 環境設定 (extract_cmds.cpp). IsTimeGraphView: the
    // graph on show shows a display group (a T-Y or X-Y graph).
    void AddExtractCommands();
    void OnDataExtractAll();
    void OnDataExtractRange();
    void OnDataSound();
    void OnEnvironment();
    BOOL IsTimeGraphView();

    // The Data menu's calculation, filter and integral runs (calc_cmds.cpp): each computes
    // virtual channels of the current data manager's open data and stores them as data files
    // of its condition. 0, or -1 with the error filled.
    void AddCalcCommands();
    void OnDataCalculation();
    void OnDataFilter();
    void OnDataIntegral();
    virtual int RunCalcDefinitions(ErrorInfo& error, int measuredOnly);
    virtual int StoreCalcResults(ErrorInfo& error, CCalcExecutor& executor);
    virtual int RunFilterDefinition(ErrorInfo& error, const FilterParams& definition);
    virtual int RunIntegralDefinition(ErrorInfo& error, const IntegralParams& definition,
                                      double referenceTimeMs);
    // The definition dialogs of the three commands: IDOK when the user chose to run (the
    // calculation list has then stored its lines in the condition's after-information).
    virtual INT_PTR RunCalcListDialog();
    virtual INT_PTR RunFilterDialog(FilterParams& definition);
    virtual INT_PTR RunIntegralDialog(IntegralParams& definition);
    // Data > ﾘｻﾝﾌﾟﾘﾝｸﾞ (resampling_cmds.cpp): the channels of the resampling settings taken at
    // the angle points of the rotation pulses and written as resampled-data files. 0, or -1
    // with the error filled.
    void AddResamplingCommands();
    void OnDataResampling();
    virtual INT_PTR RunResamplingDialog();
    virtual int RunResampling(ErrorInfo& error);
    // Data > 分割 > 指定範囲 and ﾄﾘｶﾞｰ (split_cmds.cpp): the cursor range or every trigger found
    // again cut out into new data files beside the data. RunSplitTriggerDialog chooses the
    // trigger dialog by the condition's family.
    void AddSplitCommands();
    void OnDataSplitRange();
    void OnDataSplitTrigger();
    virtual INT_PTR RunSplitTriggerDialog();
    int SplitRange(double fromMs, double toMs, ErrorInfo& error);
    int SplitTriggers(CTriggerSplitter& splitter, ErrorInfo& error);
    int ReopenSplitData(ErrorInfo& error);
    void FinishSplit();
    // The last filter and integral definitions, offered again by the next command.
    FilterParams m_filterDef;
    IntegralParams m_integralDef;
    // File > 仮想ﾁｬﾈﾙ削除 (virtual_channel_cmds.cpp): deletes calculated channels with their files.
    void AddVirtualChannelCommands();
    void OnDeleteVirtualChannel();
    // The Display menu: display groups (group_cmds.cpp), toggles, scale commands, the comment
    // and the trigger memo (display_cmds.cpp).
    void AddDisplayCommands();
    void OnGroupList();
    void OnPrevGroup();
    void OnNextGroup();
    void OnGroupSettings();
    void OnAddGroup();
    void OnDeleteGroup();
    void OnPause();
    void OnGraphClear();
    void OnComment();
    void OnTriggerMemo();
    // Flips the visible flag of the layout row of the toggle command and shows or hides its bar.
    void OnToolBarToggle(UINT id);

    // File > DOVErad import and export (dove_cmds.cpp); the file work runs in workspace 1.
    void AddDoveCommands();
    void OnImportDove();
    void OnExportDove();
    // Workspace 1's data manager opens or builds the condition an import goes into: 0, or -1
    // when the user cancelled or a failure has been shown.
    virtual int ChooseDoveImportCondition();
    CDoveExporter m_doveExporter;

    // File > import > text (text_import_cmds.cpp); the file work runs in workspace 1.
    void AddTextImportCommands();
    void OnImportText();
    // Workspace 1 opens or makes the condition a text import goes into and the append flag
    // (m_doveImportFlags[1]) is decided: 0, or -1 when cancelled or a failure has been shown.
    virtual int ChooseTextImportCondition();
    // File > LX data copy (lx_data_copy_cmds.cpp): the data-copy dialog from one medium to another.
    void AddLxDataCopyCommands();
    void OnLxCopyMemoryToPc();
    void OnLxCopyMemoryToMo();
    void OnLxCopyMoToPc();
    void RunLxDataCopy(int sourceMedia, int destinationMedia);

    // Data > 工学値変換, dB校正 and ｶｰｿﾙ ﾋﾟｰｸ検出 (cursor_cal_cmds.cpp): the modeless cursor
    // calibration dialogs and their ends, and the cursor peak search.
    void AddCursorCalCommands();
    void OnDataCursorEuConv();
    void OnDataCursorDbCal();
    void OnDataCursorPeak();
    // 0 when the dialog is shown, -1 when its window cannot be made.
    int OpenCursorEuCoefDlg(int graphId);
    int OpenCursorDbCalDlg(int graphId);
    // mode 0 closes without effect, 1 applies the request (OK), 2 is Cancel.
    void CloseCursorEuCoefDlg(int mode);
    void CloseCursorDbCalDlg(int mode);
    // Data > ｱﾍﾞﾚｰｼﾞﾝｸﾞ and ｱﾍﾞﾚｰｼﾞﾝｸﾞ終了 (averaging_cmds.cpp). RunBatchAnalysis averages one
    // frame per trigger of the files the user picks; MirrorViewToWorkspace1 gives workspace 1
    // the foreground view, pane and display options.
    void AddAveragingCommands();
    void OnDataAveraging();
    void OnDataAveragingEnd();
    void RunBatchAnalysis(AveragingSettings& settings);
    void MirrorViewToWorkspace1();
    // The Batch menu (batch_cmds.cpp): one step over many recordings, each opened in
    // workspace 1 with the foreground view's settings. BatchStep and BatchStep2 are the
    // engineering-unit and dB steps on workspace 1's open data: 0, or -1 with the error filled.
    void AddBatchCommands();
    void OnBatchExtract();
    void OnBatchCsv();
    void OnBatchPrint();
    void OnBatchCalc();
    void OnBatchFilter();
    void OnBatchSplit();
    void OnBatchResampling();
    void OnBatchEuConversion();
    void OnBatchDbCalibration();
    void OnBatchEuConversionRun();
    void OnBatchDbCalibrationRun();
    int BatchStep(ErrorInfo& error);
    int BatchStep2(ErrorInfo& error);
    // Batch 抽出 and CSV出力 (notice 33 or 37 per file); the runs that rewrite the recordings
    // and then read the foreground data again.
    void RunBatchExport(UINT exportCode);
    void RunBatchRewrite(const char* caption, const std::function<int(ErrorInfo&)>& step);
    void ReopenForegroundData();
    std::unique_ptr<CCursorEuCoefDlg> m_pCursorEuCoefDlg;
    std::unique_ptr<CCursorDbCalDlg> m_pCursorDbCalDlg;

protected:
    // Message handlers (main_frame_messages.cpp), registered by the constructor.
    void AddFrameMessages();
    void AddFrameCommands();
    LRESULT OnSizing(WPARAM edge, LPARAM rect);
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
    void OnClose();
    void OnTimer(UINT_PTR id) override;
    // Builds the controls of the bars over their placeholder buttons (main_frame_controls.cpp).
    int CreateBarControls(CToolBar& bar, int toggleCommand, int resource);
    // Posts the time bar's time to the frame as the slider does.
    void PostTimeBarPosition();
    // The busy bits that disable the view, split and graph combos.
    static bool ViewCombosBusy(int state);
    void SelectPane(int index, UINT tyNotice, UINT xyNotice);
    void StepView(int direction);
    std::string TrigDeletePath() const;
    void FollowTrigDelete(class CMvxApp& app);

private:
    // The current graph's CSV file (code 34 or 35) and one CSV per channel of its T-Y group
    // (code 104 or 105).
    void WriteGraphCsv(UINT code);
    void WriteChannelCsvs(UINT code);
    // The current graph's table of notice 31 or 32, shown and saved under `caption`.
    void ExtractTable(UINT code, const char* caption);

    // Steps shared by the open commands: the open condition written back first (true when one
    // was open; nothing when the write failed, its error then shown, and the command stops),
    // the old data's cursor markers taken off, the new data shown.
    std::optional<bool> SaveOpenConditionFirst();
    void RemoveMarkers(int flag);
    void ShowNewData();
    // After a failed open: the data and views that were open are back; shows them again.
    void ShowRestoredData();
    // Opens the condition or template `name` of `folder` in the current workspace and shows it;
    // a failed open shows its error and leaves open what was open.
    // Opens in the current workspace the data file `dataFile` of `folder` (with the condition
    // it belongs to), or the condition `condFile` of `folder` when no data file is named, and
    // shows it. The folder and names are the open's only: a failed open shows its error and
    // leaves open what was open, the folder and names included. True when it opened.
    bool OpenInFolder(const std::string& folder, const std::string& condFile, const std::string& dataFile);
    // The whole window, the view inside it included, drawn again.
    void RepaintWindow();
    // Makes a view current with its markers taken off first, tells the graphs and refreshes.
    void ShowView(int index);
    // The combos and the whole window after the current view or its panes changed.
    void RefreshAfterViewChange();
    // The view a monitor stop or a cancelled start returns to.
    int ViewIndexToRestore();
    void OpenConditionOfKind(const char* kind, const char* ext);
    // A start-wait dialog whose window is gone, kept until no handler of it can still run.
    std::vector<std::unique_ptr<CStartWaitDlg>> m_retiredWaitDlgs;
    // Calibration dialogs closed from their own buttons: the objects go at the next opening.
    std::vector<std::unique_ptr<CDialog>> m_retiredCalDlgs;
    // What was open when a monitor start was accepted: a cancelled wait opens it again, since
    // the prepared monitor has put its own data model (and, from a template, a new test
    // condition's names) in its place.
    struct OpenBeforeStart {
        std::string dataFolder;
        std::string testCode;
        std::string condFileName;
        std::string condFileExt;
        std::string dataFileName;
        bool dataOpen = false;
    };
    OpenBeforeStart m_openBeforeStart;
    void ReopenWhatWasOpenBeforeStart();

    // Creates a bar (from its toolbar resource when it has one), titles it and enters it in its
    // layout row (found by toggle command, or by resource when the command is -1).
    int CreateToolBar(CToolBar& bar, int toggleCommand, int resource, const char* title);
    void SetupDataBar();
    CToolBar* BarOfToggle(int toggleCommand);
    // Runs a calculation operation under the wait cursor and, when it succeeded, opens the data
    // file again so that every view shows the new channels; a failure is shown.
    void RunCalcCommand(const std::function<int(ErrorInfo&)>& run);
};
