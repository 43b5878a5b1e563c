// The resampling settings of a test condition (the rotation-pulse record and the resampled-channel
// list of its after-information): CResamplingPage (template 278) edits them on a working list and
// writes them into its target only on StoreCondition; CResamplingChanDlg (template 280) edits one
// or several entries of the list; CResamplingDlg (template 281) wraps the page for the main
// frame's resampling command on a copy of the caller's after-information that OK copies back.
// The test-condition editor embeds the page as tab "ﾘｻﾝﾌﾟﾘﾝｸﾞ". Nothing here writes to disk.
// User-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "condition/calc_dlg_helpers.h"
#include "condition/condition_page.h"
#include "controls/report_list_ctrl.h"
#include "data/condition/after_info.h"

struct LxMeasCond;
struct GxMeasCond;

constexpr UINT kResamplingPageId = 278;
constexpr UINT kResamplingChanDlgId = 280;
constexpr UINT kResamplingDlgId = 281;

constexpr int kResampPulseCombo = 1829;
constexpr int kResampLevelEdit = 1830;
constexpr int kResampBitCombo = 1831;
constexpr int kResampEdgeCombo = 1832;
constexpr int kResampPerRevEdit = 1833;
constexpr int kResampBitLabel = 1841;
constexpr int kResampEdgeLabel = 1842;
constexpr int kResampList = 1069;
constexpr int kResampAdd = 1299;
constexpr int kResampEdit = 1301;
constexpr int kResampCopy = 1302;
constexpr int kResampDelete = 1300;
constexpr int kResampUp = 1303;
constexpr int kResampDown = 1304;

constexpr int kResampChanCombo = 1837;
constexpr int kResampAcCheck = 1838;
constexpr int kResampOrderCombo = 1839;

// A channel a resampling list offers: its id and "name title".
struct ResamplingChannel {
    std::int32_t id;
    std::string text;
};
// Pulse channels (every channel that is on) or, with `analogOnly`, the channels that can be
// resampled; measured channels, then virtual channels, then calculation results not already
// listed as a virtual channel.
std::vector<ResamplingChannel> ListResamplingChannels(const CCalcChannelLookup& lookup, bool analogOnly);
// The channel an entry's result goes to: rcN for chN, scN for vcN, -1 for none.
std::int32_t MakeResampledChannelId(std::int32_t analysisChannel);

class CResamplingPage : public CConditionPage {
public:
    explicit CResamplingPage(CWnd* parent = nullptr);

    // One of the two before the window is made; neither record is owned.
    void SetCondition(GxMeasCond* condition, AfterInfo* after, int mode);
    void SetLxCondition(LxMeasCond* condition, AfterInfo* after, int mode);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void Refresh() override;
    // Never refuses: the page's whole state goes into the after-information.
    bool Store() override {
        StoreCondition();
        return true;
    }
    void StoreCondition();

    CReportListCtrl& GetList() { return listCtrl_; }
    const std::vector<ResampledChanInfo>& GetEntries() const { return entries_; }

private:
    bool IsOffered(std::int32_t id) const { return lookup_.FindChannelIndex(id) >= 0; }
    void OnPulseChannelChange();
    void FillList();
    std::vector<int> SelectedRows() const;
    void SelectRows(const std::vector<int>& rows);
    bool RunChanDialog(ResampledChanInfo& entry, bool multiEdit);

    void OnAdd();
    void OnEdit();
    void OnCopy();
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();
    void OnListDoubleClick(NMHDR* header, LRESULT* result);

    CCalcChannelLookup lookup_;
    int mode_ = 2;
    std::int32_t pulseClass_ = 0;
    std::vector<ResampledChanInfo> entries_;
    CReportListCtrl listCtrl_;
};

class CResamplingChanDlg : public CDialog {
public:
    explicit CResamplingChanDlg(CWnd* parent = nullptr) : CDialog(kResamplingChanDlgId, parent) {}

    void SetCondition(const ResampledChanInfo& entry, GxMeasCond* condition, AfterInfo* after, int mode,
                      bool multiEdit);
    void SetLxCondition(const ResampledChanInfo& entry, LxMeasCond* condition, AfterInfo* after, int mode,
                        bool multiEdit);
    void GetEntry(ResampledChanInfo& out) const { out = entry_; }

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    ResampledChanInfo entry_;
    CCalcChannelLookup lookup_;
    bool multiEdit_ = false;
};

class CResamplingDlg : public CDialog {
public:
    // okCaption replaces "実行" on the first button unless empty.
    explicit CResamplingDlg(const char* okCaption, CWnd* parent = nullptr);
    ~CResamplingDlg() override;

    // The caller's record is copied in now and written back by OK only.
    void SetCondition(GxMeasCond* condition, AfterInfo* callerAfterInfo, int mode);
    void SetLxCondition(LxMeasCond* condition, AfterInfo* callerAfterInfo, int mode);
    void StoreCondition();

    BOOL OnInitDialog() override;
    void OnOK() override;
    CResamplingPage& GetPage() { return page_; }

private:
    CResamplingPage page_;
    std::string okCaption_;
    GxMeasCond* condition_ = nullptr;
    LxMeasCond* lxCondition_ = nullptr;
    int mode_ = 2;
    std::unique_ptr<AfterInfo> working_;
    AfterInfo* callerAfter_ = nullptr;
};
