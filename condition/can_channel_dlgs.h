// The CAN channel dialogs of RO-1 and LX conditions: the list page (template 436) over the
// after-information's CAN list, the settings dialog CCanChannelDlg (435 "CANﾁｬﾈﾙ設定") and the bit
// map of a signal in the eight data bytes of a frame (445 "ﾋﾞｯﾄMAP"). A CAN channel is a ChanInfo
// of kind 7 ("cc") whose optionWords[0..4] hold the identifier, the start bit, the bit length,
// the byte order (0 Intel, 1 Motorola) and the data type (0 signed, 1 unsigned). No menu opens
// the list. User-interface thread.
#pragma once

#include <string>
#include <vector>

#include "condition/calibration_dlgs.h"
#include "condition/condition_page.h"
#include "controls/report_list_ctrl.h"
#include "data/condition/device_block.h"

constexpr UINT kCanChannelDlgId = 435;
constexpr UINT kCanListPageId = 436;
constexpr UINT kCanBitMapDlgId = 445;
// List page.
constexpr int kCanList = 2609;
// Settings dialog (names, unit and coefficient share the channel dialog's ids).
constexpr int kCanChannelEdit = 1039;
constexpr int kCanDecimalCombo = 1313;
constexpr int kCanSlotCombo = 2608;
constexpr int kCanIdEdit = 1044;
constexpr int kCanStartBitEdit = 1048;
constexpr int kCanBitLengthEdit = 1049;
constexpr int kCanByteOrderCombo = 1889;
constexpr int kCanDataTypeCombo = 1890;
constexpr int kCanEuCheck = 1041;
constexpr int kCanOffsetEdit = 1040;
constexpr int kCanEuSetting = 1071;
constexpr int kCanBitMapButton = 1070;
// The down-sampling controls of the template, never shown.
constexpr int kCanDownSampleCheck = 1891;
constexpr int kCanDownSampleEdit = 1892;
constexpr int kCanDownSampleLabel = 1893;

// The words of optionWords a CAN channel uses.
enum CanWord : int { kCanWordId = 0, kCanWordStartBit, kCanWordLength, kCanWordByteOrder, kCanWordDataType };

// The bits of a signal, in the order it runs through the frame (bit n is bit n % 8 of byte
// n / 8): Intel up from the start bit, Motorola down within a byte and on at bit 7 of the next
// byte. Bits beyond the eight bytes are left out.
std::vector<int> CanSignalBits(int startBit, int length, int byteOrder);
// The grid cell of a bit in `area`: one row per byte, bit 7 at the left.
RECT CanBitCell(const RECT& area, int bit);
// The grid with the start bit in blue and the signal's other bits in cyan.
void DrawCanBitMap(CDC* dc, const RECT& area, int startBit, int length, int byteOrder);

class CCanBitMapDlg : public CDialog {
public:
    CCanBitMapDlg(int startBit, int length, int byteOrder, CWnd* parent = nullptr);
    void OnDraw(CDC* dc) override;
    // Where the grid is drawn in the client area.
    RECT GridArea() const;

private:
    int startBit_, length_, byteOrder_;
};

// A slot the channel can be on: a CAN module of a RO-1 condition, any module of an LX one.
struct CanSlot {
    int slot = 0;
    std::string text;  // "%d %s" of the 1-based slot and the module's name
    double samplingRate = -1.0;
};
std::vector<CanSlot> CanSlotsOf(const GxMeasCond& cond);
// Every module with its amplifier name; an LX module samples at the condition's rate.
std::vector<CanSlot> CanSlotsOf(const LxMeasCond& cond);

class CCanChannelDlg : public CDialog {
public:
    explicit CCanChannelDlg(CWnd* parent = nullptr);

    // Edits `channel` in place on OK; `namesEnabled` false keeps the two names read-only.
    void SetChannel(ChanInfo* channel, std::vector<CanSlot> slots, bool namesEnabled = true);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnEuClick();
    void OnEuSetting();
    void OnBitMap();
    void EnableEu();

    ChanInfo* channel_ = nullptr;
    std::vector<CanSlot> slots_;
    bool namesEnabled_ = true;
    EuCoefInput eu_;
};

class CCanChanListPage : public CConditionPage {
public:
    CCanChanListPage();

    void SetCondition(GxMeasCond* condition, AfterInfo* afterInfo);
    void SetCondition(LxMeasCond* condition, AfterInfo* afterInfo);
    BOOL OnInitDialog() override;
    void Refresh() override;
    bool Store() override;

    void OnAdd();
    void OnEdit();
    void OnCopy();
    void OnDelete();
    void OnUp();
    void OnDown();

    const std::vector<ChanInfo>& GetChannels() const { return channels_; }
    CReportListCtrl& GetList() { return list_; }

private:
    void FillList(int selection);
    int Selection() const;
    bool RunChannelDialog(ChanInfo& channel);
    void OnListDoubleClick(NMHDR* header, LRESULT* result);

    GxMeasCond* condition_ = nullptr;
    LxMeasCond* lxCondition_ = nullptr;
    AfterInfo* afterInfo_ = nullptr;
    std::vector<ChanInfo> channels_;
    CReportListCtrl list_;
};
