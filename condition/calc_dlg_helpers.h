// What the calculation-function dialogs share: the combo helpers (selection by item data, the
// open data's analogue channels), the result-channel fields, the function chooser "演算関数",
// the channel lookup of the dialogs that read a test condition, the pulse-edge list and the
// message of a refused field. User-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/special_params.h"
#include "platform/gui/dialog.h"
#include "platform/message_box.h"

class CComboBox;
class CDataManager;
struct AfterInfo;
struct LxMeasCond;
struct GxMeasCond;

// Selects the first item whose data equals `value`, item 0 when none does (nothing in an empty
// list). The selected index, or CB_ERR.
int SelectComboByData(CComboBox* combo, long value);
// The analogue channels of the current data manager's open data, "ch1 名称", item data the id.
void FillChannelCombo(CComboBox* combo);
// The current data manager (the one the frame shows), null without one.
CDataManager* CurrentCalcDataManager();

// A refused field: the product caption and the exclamation icon.
void ShowCalcFieldError(CWnd* owner, std::string_view text);

// The result channel of a function line: combo "vc1".."vc999", name, unit and comment edits.
struct ResultFieldIds {
    int combo, name, unit, remarks;
};
inline constexpr int kMaxVirtualIndex = 999;
void FillResultCombo(CComboBox* combo);
// Shows the record's result ("vc1" for none, or empty when `emptyForNone`) and texts.
void ShowResultFields(CWnd* dialog, const ResultFieldIds& ids, std::int32_t result,
                      const CalcLineTexts& texts, bool emptyForNone = false);
void ReadResultFields(const CWnd* dialog, const ResultFieldIds& ids, std::int32_t& result,
                      CalcLineTexts& texts);
// The result check: a virtual channel vc1 to vc999; false after showing why not.
bool CheckResultChannel(CWnd* dialog, int comboId);

// The virtual channels of the after-information: its channel records and its lines' results.
std::vector<std::int32_t> VirtualChannelsOf(const AfterInfo* after);
// The first of vc1 to vc999 that `taken` does not hold (vc1 when it holds them all).
std::int32_t FirstFreeVirtualChannel(const std::vector<std::int32_t>& taken);

// The result a dialog proposes for a record that has none: the first virtual channel that the
// opener's list leaves free, or, without a list, the first that the open data leaves free (its
// channels and its condition's).
class ResultProposal {
public:
    void SetTaken(std::vector<std::int32_t> taken);
    // `result` itself when the record has one.
    std::int32_t For(std::int32_t result) const;

private:
    std::vector<std::int32_t> taken_;
    bool given_ = false;
};

// A source entry: a list of the open data's channels, or an edit for a typed name.
struct ChannelEntry {
    int listId = 0;
    int editId = 0;
    bool typed = false;
    // Shows the list or the edit; fills the list.
    void Setup(CWnd* dialog) const;
    // "ch1" in the edit for a negative id unless `emptyForNone`.
    void Show(CWnd* dialog, std::int32_t id, bool emptyForNone = false) const;
    std::int32_t Read(const CWnd* dialog) const;
};

// Function codes of the chooser and of the calculation list.
enum CalcFunctionCode : int {
    kFuncCodeFilter = 0,
    kFuncCodeDiff = 1,
    kFuncCodeIntegral = 2,
    kFuncCodePhase = 3,
    kFuncCodeEnvelope = 4,
    kFuncCodeCvtRpm = 5,
    kFuncCodeTimeAvg = 6,
    kFuncCodeResFreq = 7,
};

constexpr UINT kCalcFuncDlgId = 242;
constexpr int kCalcFuncList = 1682;

class CCalcFuncDlg : public CDialog {
public:
    explicit CCalcFuncDlg(CWnd* parent = nullptr) : CDialog(kCalcFuncDlgId, parent) {}
    BOOL OnInitDialog() override;
    void OnOK() override;

    int functionCode = kFuncCodeFilter;
};

// Where a typed channel is looked up: the test condition the calling page edits (RO-1 or LX
// layout) and its after-information, or, without one, the current data manager.
// Search mode for virtual channels: 0 the virtual-channel records, 1 the calculation lines,
// any other value both (records first, lines as 1000 + position).
class CCalcChannelLookup {
public:
    void SetCondition(GxMeasCond* condition, AfterInfo* after, int mode);
    void SetLxCondition(LxMeasCond* condition, AfterInfo* after, int mode);
    bool HasCondition() const { return condition_ != nullptr || lxCondition_ != nullptr; }
    GxMeasCond* GetCondition() const { return condition_; }
    LxMeasCond* GetLxCondition() const { return lxCondition_; }
    AfterInfo* GetAfterInfo() const { return after_; }

    int FindChannelIndex(std::int32_t id) const;
    // 0 for an analogue channel, a calculation line's result and a channel not found.
    int GetChannelSignal(std::int32_t id) const;

private:
    GxMeasCond* condition_ = nullptr;
    LxMeasCond* lxCondition_ = nullptr;
    AfterInfo* after_ = nullptr;
    int mode_ = 2;
};

// The source check of the dialogs with a lookup; false after showing why not.
bool CheckAnalogSource(CWnd* dialog, const CCalcChannelLookup& lookup, std::int32_t source);

// Pulse edges: a digital channel offers 0 rising, 1 falling, 2 both; an analogue one 3 rising,
// 4 falling. Refilling keeps the selected position when it still exists, else item 0.
void FillPulseEdgeCombo(CComboBox* combo, bool digital);
