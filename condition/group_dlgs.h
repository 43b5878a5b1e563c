// The display-group dialogs, one code over both record layouts: CTyGroupDlg (template 143
// "T-Yグループ設定") with its channel dialog CTyGroupChanDlg ("TYグループ チャネル設定", LX 194,
// RO-1 172 with the bit list of digital channels), and CXyGroupDlg (144 "X-Yグループ設定") with
// CXyGroupChanDlg ("XYグループ チャネル設定", LX 196, RO-1 173). CLx... on LxMeasCond, CGx... on
// the RO-1 device block. A group dialog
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

#include "condition/cond_record_layout.h"
#include "controls/color_ctrl.h"
#include "controls/line_combo.h"
#include "controls/report_list_ctrl.h"
#include "platform/gui/dialog.h"
#include "platform/message_box.h"

class CDataManager;

constexpr UINT kTyGroupDlgId = 143;
constexpr UINT kXyGroupDlgId = 144;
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
// RO-1 only: the bits of a digital channel, several selectable.
constexpr int kTyChanBitList = 1069;
constexpr int kTyChanBitLabel = 1501;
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

// The message of an edit over entries of digital and analog channels at once.
constexpr const char* kMixedSelectionText = "選択チャネルエラー";

// The colour of a new entry after n others.
COLORREF GroupEntryColor(int n);
// "%s %s" of a channel's formatted name and record name when the channel is found, else the
// formatted name alone.
template <class Condition>
std::string GroupChannelText(const Condition& cond, const AfterInfo& after, int channelId);
// The channels a channel dialog offers, in list order (measured, then virtual): ids and texts.
struct OfferedChannel {
    int id = -1;
    std::string text;
};
template <class Condition>
std::vector<OfferedChannel> OfferedGroupChannels(const Condition& cond, const AfterInfo& after,
                                                 int channelContext);

template <class Condition>
class CTyGroupDlg : public CDialog {
public:
    explicit CTyGroupDlg(CWnd* parent = nullptr);

    void SetGroup(Condition* condition, AfterInfo* afterInfo, TYGroup* group, int channelContext);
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

    Condition* condition_ = nullptr;
    AfterInfo* afterInfo_ = nullptr;
    TYGroup* group_ = nullptr;
    int channelContext_ = -1;
    std::string caption_;
    std::vector<TYGroupChan> entries_;
    CReportListCtrl list_;
};

template <class Condition>
class CTyGroupChanDlg : public CDialog {
public:
    explicit CTyGroupChanDlg(CWnd* parent = nullptr);

    void SetChannels(Condition* condition, AfterInfo* afterInfo, TYGroupChan* entries, const int* positions,
                     int count, int channelContext);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void ApplyWidthRule();
    void OnChannelChange();
    void OnRangeKillFocus(UINT id);
    // RO-1: the 16 bit names of a digital channel with the first entry's bits selected; empty
    // and disabled for any other channel.
    void UpdateBitList();

    CColorCtrl swatch_;
    CLineStyleCombo style_;
    CLineWidthCombo width_;
    Condition* condition_ = nullptr;
    AfterInfo* afterInfo_ = nullptr;
    TYGroupChan* entries_ = nullptr;
    std::vector<int> positions_;
    int channelContext_ = -1;
};

template <class Condition>
class CXyGroupDlg : public CDialog {
public:
    explicit CXyGroupDlg(CWnd* parent = nullptr);

    void SetGroup(Condition* condition, AfterInfo* afterInfo, XYGroup* group, int channelContext);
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

    Condition* condition_ = nullptr;
    AfterInfo* afterInfo_ = nullptr;
    XYGroup* group_ = nullptr;
    int channelContext_ = -1;
    std::string caption_;
    std::vector<XYGroupChan> entries_;
    CReportListCtrl list_;
};

template <class Condition>
class CXyGroupChanDlg : public CDialog {
public:
    explicit CXyGroupChanDlg(CWnd* parent = nullptr);

    void SetChannels(Condition* condition, AfterInfo* afterInfo, XYGroupChan* pairs, const int* positions,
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
    Condition* condition_ = nullptr;
    AfterInfo* afterInfo_ = nullptr;
    XYGroupChan* pairs_ = nullptr;
    std::vector<int> positions_;
    int channelContext_ = -1;
};

// The group dialog of a kind (0 T-Y on a TYGroup, 1 X-Y on an XYGroup) on a group in place,
// offering the current data manager's channels; a non-null caption becomes its title. IDOK
// when the user accepted.
template <class Condition>
INT_PTR RunGroupDialogOn(Condition* condition, AfterInfo* afterInfo, int kind, void* group,
                         const char* caption);

using CLxTyGroupDlg = CTyGroupDlg<LxMeasCond>;
using CGxTyGroupDlg = CTyGroupDlg<GxMeasCond>;
using CLxTyGroupChanDlg = CTyGroupChanDlg<LxMeasCond>;
using CGxTyGroupChanDlg = CTyGroupChanDlg<GxMeasCond>;
using CLxXyGroupDlg = CXyGroupDlg<LxMeasCond>;
using CGxXyGroupDlg = CXyGroupDlg<GxMeasCond>;
using CLxXyGroupChanDlg = CXyGroupChanDlg<LxMeasCond>;
using CGxXyGroupChanDlg = CXyGroupChanDlg<GxMeasCond>;
