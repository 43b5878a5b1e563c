// The display-group dialogs of LX conditions: CLxTyGroupDlg (template 143 "T-Yグループ設定")
// with its channel dialog CLxTyGroupChanDlg (194 "TYグループ チャネル設定"), and CLxXyGroupDlg
// (144 "X-Yグループ設定") with CLxXyGroupChanDlg (196 "XYグループ チャネル設定"). A group dialog
// edits a working list of the group's entries and writes the group only on OK; a channel
// dialog writes the entries it was given only on OK. User-interface thread.
//
// Use (the group list page, the frame's group commands, the T-Y plot settings page):
//     CLxTyGroupDlg dlg(parent);
//     dlg.SetGroup(condition, afterInfo, &group, channelContext);
//     dlg.SetCaption("T-Yグループ追加");  // optional
//     if (dlg.DoModal() == IDOK) ... the group holds the edits ...
#pragma once

#include <string>
#include <vector>

#include "controls/color_ctrl.h"
#include "controls/line_combo.h"
#include "controls/report_list_ctrl.h"
#include "data/condition/meas_cond.h"
#include "platform/gui/dialog.h"
#include "platform/message_box.h"

class CDataManager;

constexpr UINT kTyGroupDlgId = 143;
constexpr UINT kXyGroupDlgId = 144;
constexpr UINT kTyGroupChanDlgId = 194;
constexpr UINT kXyGroupChanDlgId = 196;
// Group dialogs.
constexpr int kTyGroupEntryList = 1455;
constexpr int kXyGroupEntryList = 1462;
constexpr int kGroupNameEdit = 1351;
constexpr int kGroupEntryAdd = 1299;
constexpr int kGroupEntryEdit = 1301;
constexpr int kGroupEntryCopy = 1302;
constexpr int kGroupEntryDelete = 1300;
constexpr int kGroupEntryUp = 1303;
constexpr int kGroupEntryDown = 1304;
// Channel dialogs.
constexpr int kGroupColorSwatch = 1456;
constexpr int kTyChanStyleCombo = 1460;
constexpr int kTyChanWidthCombo = 1461;
constexpr int kTyChanCombo = 1039;
constexpr int kTyChanLabel = 1482;
constexpr int kTyChanMinEdit = 1458;
constexpr int kTyChanMaxEdit = 1459;
constexpr int kTyChanScaleCheck = 1463;
constexpr int kGroupRmsCheck = 2802;
constexpr int kXyChanStyleCombo = 1426;
constexpr int kXyChanWidthCombo = 1427;
constexpr int kXyChanXCombo = 1402;
constexpr int kXyChanXMinEdit = 1403;
constexpr int kXyChanXMaxEdit = 1404;
constexpr int kXyChanXScaleCheck = 1464;
constexpr int kXyChanYCombo = 1405;
constexpr int kXyChanYMinEdit = 1406;
constexpr int kXyChanYMaxEdit = 1407;
constexpr int kXyChanYScaleCheck = 1465;
constexpr int kXyChanLabel = 1482;

// The entries a group holds at most.
constexpr int kMaxGroupEntries = 64;

// Which data manager's open data limit the channels offered: 0 or 1 the workspace's, -1 the
// current one, any other value none. The application installs the lookup; without it no data
// manager limits them.
using ChannelContextResolver = CDataManager* (*)(int channelContext);
void SetChannelContextResolver(ChannelContextResolver resolver);
CDataManager* ResolveChannelContext(int channelContext);

// The colour of a new entry after n others.
COLORREF GroupEntryColor(int n);
// "%s %s" of a channel's formatted name and record name when the channel is found, else the
// formatted name alone.
std::string GroupChannelText(const LxMeasCond& cond, const AfterInfo& after, int channelId);
// The channels a channel dialog offers, in list order (measured, then virtual): ids and texts.
struct OfferedChannel {
    int id = -1;
    std::string text;
};
std::vector<OfferedChannel> OfferedGroupChannels(const LxMeasCond& cond, const AfterInfo& after,
                                                 int channelContext);

class CLxTyGroupDlg : public CDialog {
public:
    explicit CLxTyGroupDlg(CWnd* parent = nullptr);

    void SetGroup(LxMeasCond* condition, AfterInfo* afterInfo, TYGroup* group, int channelContext);
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnAdd();
    void OnEdit();
    void OnCopy();
    void OnDelete();
    void OnUp();
    void OnDown();

    const std::vector<TYGroupChan>& GetEntries() const { return entries_; }
    CReportListCtrl& GetList() { return list_; }

private:
    void FillList(const std::vector<int>& selection);
    std::vector<int> SelectedRows() const;
    void OnListDoubleClick(NMHDR* header, LRESULT* result);

    LxMeasCond* condition_ = nullptr;
    AfterInfo* afterInfo_ = nullptr;
    TYGroup* group_ = nullptr;
    int channelContext_ = -1;
    std::string caption_;
    std::vector<TYGroupChan> entries_;
    CReportListCtrl list_;
};

class CLxTyGroupChanDlg : public CDialog {
public:
    explicit CLxTyGroupChanDlg(CWnd* parent = nullptr);

    void SetChannels(LxMeasCond* condition, AfterInfo* afterInfo, TYGroupChan* entries, const int* positions,
                     int count, int channelContext);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void ApplyWidthRule();
    void OnChannelChange();
    void OnRangeKillFocus(UINT id);

    CColorCtrl swatch_;
    CLineStyleCombo style_;
    CLineWidthCombo width_;
    LxMeasCond* condition_ = nullptr;
    AfterInfo* afterInfo_ = nullptr;
    TYGroupChan* entries_ = nullptr;
    std::vector<int> positions_;
    int channelContext_ = -1;
};

class CLxXyGroupDlg : public CDialog {
public:
    explicit CLxXyGroupDlg(CWnd* parent = nullptr);

    void SetGroup(LxMeasCond* condition, AfterInfo* afterInfo, XYGroup* group, int channelContext);
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnAdd();
    void OnEdit();
    void OnCopy();
    void OnDelete();
    void OnUp();
    void OnDown();

    const std::vector<XYGroupChan>& GetEntries() const { return entries_; }
    CReportListCtrl& GetList() { return list_; }

private:
    void FillList(const std::vector<int>& selection);
    std::vector<int> SelectedRows() const;
    void OnListDoubleClick(NMHDR* header, LRESULT* result);

    LxMeasCond* condition_ = nullptr;
    AfterInfo* afterInfo_ = nullptr;
    XYGroup* group_ = nullptr;
    int channelContext_ = -1;
    std::string caption_;
    std::vector<XYGroupChan> entries_;
    CReportListCtrl list_;
};

class CLxXyGroupChanDlg : public CDialog {
public:
    explicit CLxXyGroupChanDlg(CWnd* parent = nullptr);

    void SetChannels(LxMeasCond* condition, AfterInfo* afterInfo, XYGroupChan* pairs, const int* positions,
                     int count, int channelContext);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void ApplyWidthRule();
    void OnRangeKillFocus(UINT id);

    CColorCtrl swatch_;
    CLineStyleCombo style_;
    CLineWidthCombo width_;
    LxMeasCond* condition_ = nullptr;
    AfterInfo* afterInfo_ = nullptr;
    XYGroupChan* pairs_ = nullptr;
    std::vector<int> positions_;
    int channelContext_ = -1;
};
