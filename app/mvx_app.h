// CMvxApp: the application object. It owns everything that lives as long as the program: the
// paths derived from the program file, the settings of the settings file (one member per key,
// named after it), the toolbar layout, the live trigger detector and the two workspaces, each
// a view set, a data manager and a tracking analysis manager. Every other part reaches the
// current workspace through the three current pointers, which SelectWorkspace switches
// together. It also answers the data manager's questions (CAppServices). User-interface
// thread, except the CAppServices words the measurement thread uses.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/toolbar_layout.h"
#include "condition/filter_response.h"
#include "dsp/analysis/analysis_manager.h"
#include "graph/core/view_set.h"
#include "manager/app_services.h"
#include "manager/lx_data_manager.h"
#include "platform/gui/win_app.h"
#include "recorder/trigger_detector.h"
#include "res/command_ids.h"

class CFrameWnd;
class CMenu;
class CMvxMainFrame;

// The scale of the filter dialogs' response graph (setting "FilterGraphScaleInfo").
using FilterGraphScaleInfo = FilterPlotSettings;

// One row of the command-enable table: the enable value (1 or 0) of a command, or of a popup
// submenu (kPopupLxDataCopy and up), for each operating state of workspace 0 and, in three
// states, for each kind of graph on display.
struct CommandRow {
    int id = 0;
    int noState = 0;
    int startWait = 0;
    int dbMonitorStart = 0;
    int euDialog = 0;
    int dbDialog = 0;
    int conditionOnly[26] = {};
    int monitoring[22] = {};
    int dataFile[25] = {};
};

class CCmdUI;

// "Marovex LX Pelo 2.00a DEMO ": the product, version and edition marking that begins every
// title of the program's windows.
std::string FormatVersionTitle();

class CMvxApp : public CWinApp, public CAppServices {
public:
    CMvxApp();
    ~CMvxApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Settings and toolbar layout (app_settings.cpp, toolbar_layout.cpp).
    virtual void SetDefaultToolBarLayout();
    virtual void ApplyToolBarLayout();
    virtual void ReadToolBarRects();
    virtual void WriteToolBarRects();
    virtual void ReadFolderSettings();
    virtual void WriteFolderSettings();
    virtual void ReadSettings();
    // Hands the graphs the settings they draw and compute with (after reading or changing them).
    void ShareGraphSettings();
    // Writes every key; a failed write is reported once and keeps the file as it was. False
    // when a key could not be written.
    virtual bool WriteSettings();
    virtual void InitViewSet(CViewSet* viewSet);
    virtual void OnViewSetCreated(CViewSet* viewSet) {}
    virtual void OnViewSetReady(CViewSet* viewSet) {}
    virtual void SelectResourceIds();
    virtual void AddDataToolButtons();
    virtual int MapMenuPosition(int index) { return index; }
    // Completes the main menu once (menu_items.cpp); completes the graph context menu's first
    // submenu each time it is shown.
    virtual void AddMenuItems(CMenu* menu);
    virtual void AddPopupItems(CMenu* menu);

    // Command enabling (command_enable.cpp) and the run-time menu states (menu_state.cpp).
    virtual void BuildCommandTable();
    virtual void ApplyCommandOverrides() {}
    virtual int FindCommandRow(int id);
    virtual void OnUpdateCommandUI(CCmdUI* cmdUI);
    virtual void PickEnableForConditionOnly(int* value, int row);
    virtual void PickEnableWhileMonitoring(int* value, int row);
    virtual void PickEnableForDataFile(int* value, int row);
    virtual void AfterCommandEnable(int* value, CCmdUI* cmdUI);
    virtual void AfterCommandUpdate(CCmdUI* cmdUI, int row);
    virtual void UpdateAllMenuItems();
    virtual void UpdateMenuItem(int id);
    virtual void SetMenuItemState(int id, int enable);
    virtual void UpdateToolBarToggleChecks(CCmdUI* cmdUI);
    virtual void PickMenuStateForConditionOnly(int id, int row);
    virtual void PickMenuStateWhileMonitoring(int id, int row);
    virtual void PickMenuStateForDataFile(int id, int row);
    virtual int GetPopupItemCount(int index);
    virtual int FindMenuItem(int index);
    virtual int FindSubMenu(int index, int id);
    // The View menu's items of the user views of workspace 0 (kCmdFirstUserView ..), or none.
    void RebuildUserViewItems();
    void RemoveUserViewItems();
    std::vector<CommandRow> commandTable;
    // Builds the table and gives each of its real commands (not the split patterns) the update.
    void AddCommandEnableHandlers();

    void SelectWorkspace(int index);
    // Workspace reset, the dB-calibration view and the realtime sample buffers
    // (workspace_reset.cpp). ResetWorkspaceBlock forgets the tracking analyses of workspace 0,
    // 1, or for any other value the current one; 0.
    virtual int ResetWorkspaceBlock(int workspace);
    virtual void ShowDbCalibration();
    // False while the "dB校正" view is on display and its selected pane analyses no channel of
    // the condition, so that a dB calibration would calibrate nothing.
    bool DbCalibrationPaneHasChannel();
    virtual void ResetSelection();
    virtual void ApplyDbCalibration();
    virtual void CheckChannels();
    void InitPaths();
    void InitLocale();
    void ApplyChannelPHFlag(int workspace, int flag);
    // File > Exit: asks first when `ask` is non-zero, stops trigger recording and monitoring of
    // workspace 0 and closes the main window.
    void ExitApplication(int ask);
    // The exit question (Yes/No); true on Yes.
    bool AskExit();
    // Writes workspace 0's open test condition back to its file when that file still exists,
    // once a run; a failed write is shown in a box owned by `owner`. The main window's
    // destruction calls it while the window can still own the box; ExitInstance for a run
    // whose window never closed.
    void WriteBackConditionAtExit(HWND owner);
    void OnAppAbout();

    // The main frame, once the document template made it; null before.
    CMvxMainFrame* GetMainFrame() const;
    // The owner of the application's message boxes: the main window, or none before it exists.
    HWND MainWindowHandle() const;

    // CAppServices
    int GetRtXYbufFlag() const override { return RtXYbufFlag; }
    int GetRtXYnotTrigClear() const override { return RtXYnotTrigClear; }
    int GetChannelPHflag() const override { return ChannelPHflag; }
    int GetRMSdetectCount() const override { return RMSdetectCount; }
    int GetPulseAdditionDisp() const override { return PulseAdditionDisp; }
    int GetPulseTposZero() const override { return PulseTposZero; }
    const char* GetMemoTitle(int i) const override;
    std::atomic<std::int32_t>& TriggerState() override { return triggerState_; }
    std::string GetCommentText() const override;
    int GetCommentWritten() const override { return commentFileWritten.load(); }
    void SetCommentWritten(int written) override { commentFileWritten.store(written); }
    void PostMainWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    CTriggerDetector* GetTriggerDetector() override { return &triggerDetector; }
    // A measurement's start and end reach the views of the workspace that measures (the current
    // one): the graphs prepare their live display and go back to their stored windows.
    bool AskReplaceChangedFile(const std::string& path) override;
    void BeginMonitorViews() override;
    void EndMonitorViews() override;

    std::string modulePath;
    std::string programFolder;
    std::string iniPath;
    int menuResourceId = 128;
    int menuResourceOverride = 0;
    int contextMenuResourceId = 183;
    int contextMenuOverride = 0;
    int renewViews = 0;
    int rpmSmoothingLog = 0;

    // Settings: one member per key of the settings file, named after it.
    int dBadjustSelctor = 0;
    int CSVsmoothingDataFlag = 1;
    int ThinOutAnalysisFlag = 0;
    std::string FindDataPath;
    std::string FindTemplatePath;
    int FolderFlag = 0;
    std::string MemoTitle[5] = {"Memo1", "Memo2", "Memo3", "Memo4", "Memo5"};
    std::string ExcelPath;
    COLORREF GraphBackColor = RGB(255, 255, 255);
    COLORREF GridColor = RGB(128, 128, 128);
    int PulseAdditionDisp = 0;
    int PulseTposZero = 0;
    int PeakDetectCoef = 2;
    int dBadjustViewSplit = 3;
    int CsvDecimalPoint = -1;
    double AkDCcutFc = 0.5;
    int AkDCcutOrder = 3;
    int RtXYbufFlag = 0;
    int RtXYbufMarkSize = 0;
    int RtXYnotTrigClear = 0;
    int CSVaxis3D = 0;
    int PeakDetectOrder = 0;
    int PickupDataLine = 0;
    int PickupParam_Averaging[3] = {1024, 50, 0};
    int PickupParam_HistogramReso = 256;
    COLORREF TriggerWait_FontColor = RGB(255, 255, 255);
    COLORREF TriggerWait_BackColor = RGB(0, 0, 255);
    COLORREF TriggerSave_FontColor = RGB(255, 255, 255);
    COLORREF TriggerSave_BackColor = RGB(255, 0, 0);
    int ChannelPHflag = 0;
    std::vector<ToolBarLayoutRow> toolBarLayout;
    std::vector<DataToolButton> dataToolButtons;
    int TrackRevo_map = 1000;
    int TrackRevo_vch = 100;
    std::string PickupPath;
    std::string CSVpath;
    std::string WavePath;
    std::string TextImportTemplatePath;
    int DataFileRead_ChFlag = 0;
    int DataFileRead_TimeFlag = 0;
    FilterGraphScaleInfo FilterGraphScale;
    int MaxLogLine = 10000;
    int RemainLogLine = 5000;
    int MaxLine = 1000;
    int AnalysisFramePos = 1;
    int RMSdetectCount = 5000;
    std::uint8_t RpmSmoothingFlag = 1;
    int RpmSmoothingLogThinningOutVal = 1;

    int zoomMode = 0;
    int syncAllGraphs = 0;
    int displayPaused = 0;
    unsigned soundDeviceId = 0;
    // The sound dialog's temporary WAVE file: a per-user unique temporary file.
    std::string wavePath;
    int soundStereo = 0;
    int soundLeftChannel = -1;
    int soundRightChannel = -1;
    std::string triggerMemo;
    std::atomic<int> commentFileWritten{0};
    CTriggerDetector triggerDetector;

    // The requests of the cursor calibration dialogs, reset by the commands that open them.
    EuConvRequest m_euConvRequest;
    DbCalRequest m_dbCalRequest;
    // The first word: the index of the "dB校正" view in the current view set, -1 for none.
    int m_cursorViewIndex[3] = {-1, -1, -1};
    int workspaceIndex = 0;
    CViewSet* currentViewSet = nullptr;
    CViewSet viewSets[2];
    CLxDataManager* currentDataManager = nullptr;
    CLxDataManager dataManagers[2];
    CAnalysisManager* currentAnalysisManager = nullptr;
    std::unique_ptr<CAnalysisManager> analysisManagers[2];
    int menuItemsAdded = 0;

    // The not-available box. Every program command that no view, document or frame handler
    // takes ends here; of the menus' and bars' commands that is Batch > 長尺紙印刷 alone. The
    // group, comment and trigger-split commands show it too on a condition of a hardware code
    // without those dialogs (neither RO-1 nor LX), and the graph settings of a kind registered
    // without settings pages.
    void OnCommandNotBuilt(UINT id);
    // Once the window is up, a file the framework opens (a recent-file entry) is opened as a
    // data file of workspace 0; null when that fails, which takes the entry off the list.
    CDocument* OpenDocumentFile(const char* path) override;
    // The recent-file entries open data files: they are offered when File > Open data is.
    void OnUpdateRecentFile(CCmdUI* cmdUI);

protected:
    // The main frame of the document template; the program's is CMainFrame.
    virtual std::unique_ptr<CFrameWnd> CreateMainFrame();

private:
    // Readers of one key with the table's default, and the writer, which stops after the
    // first failed write of a WriteSettings.
    int ReadInt(const char* section, const char* key, int defaultValue) const;
    int ReadIntText(const char* section, const char* key, const char* defaultText) const;
    std::string ReadText(const char* section, const char* key, const std::string& defaultText) const;
    // A folder key: its value when that names something that exists, else FindDataPath.
    std::string ReadFolder(const char* key, const std::string& defaultText) const;
    void WriteSetting(const char* section, const char* key, const std::string& value);
    // A start that ended before the window came up: the file argument that cannot be read says
    // so, and the program's exit status is not 0.
    void ReportUnreadableFileArgument(const std::string& path) const;

    std::atomic<std::int32_t> triggerState_{0};
    std::atomic<HWND> mainWindow_{nullptr};
    mutable std::mutex memoMutex_;
    bool settingsWriteFailed_ = false;
    bool conditionWrittenBack_ = false;
    bool startFailed_ = false;
};

// The one application object, or null before it exists.
CMvxApp* GetMvxApp();
