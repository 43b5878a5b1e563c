// The engineering-unit and dB calibration sub-dialogs of the channel settings dialogs:
// CEuCoefDlg (253 "工学値係数"), CPulseEuDlg (254 "工学値係数", pulse inputs), CDbValueDlg
// (251 "dB校正") and CDbSensitivityDlg (252 "dB校正"). Each edits a copy of its small record,
// which the caller takes back after OK and turns into a number with the formulas below.
// The records live inside every channel record's reserved blocks (see the channel dialog).
// User-interface thread; the formulas are pure.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gui/dialog.h"

#pragma pack(push, 1)

struct EuCoefInput {
    double voltValue = 0.0;
    std::int32_t voltPrefix = 2;
    double euValue = 0.0;
    std::int32_t euPrefix = 2;
};
static_assert(sizeof(EuCoefInput) == 24);

struct PulseEuInput {
    std::int32_t conversion = 0;  // 0 Speed, 1 Distance
    std::int32_t countType = 100;
    double pulsesPerUnit = 1.0;
    std::int32_t pulseUnit = 3;
    std::int32_t resultUnit = 4;
    std::int32_t timeUnit = 2;
};
static_assert(sizeof(PulseEuInput) == 28);

struct DbValueInput {
    double value = 1.0;
    double level = 1.0;
    std::int32_t rmsFlag = 1;
};
static_assert(sizeof(DbValueInput) == 20);

#pragma pack(pop)

constexpr UINT kDbValueDlgId = 251;
constexpr UINT kDbSensitivityDlgId = 252;
constexpr UINT kEuCoefDlgId = 253;
constexpr UINT kPulseEuDlgId = 254;
constexpr int kCalValueEdit = 1718;
constexpr int kCalInputUnit = 1719;
constexpr int kCalEuEdit = 1044;
constexpr int kCalPrefixCombo = 1717;
constexpr int kCalOutputUnit = 1716;
constexpr int kPulseConversionCombo = 1720;
constexpr int kPulseSlider = 1729;
constexpr int kPulseCountEdit = 1044;
constexpr int kPulseGateText = 1730;
constexpr int kPulsesEdit = 1046;
constexpr int kPulseUnitCombo = 1721;
constexpr int kPulseResultCombo = 1722;
constexpr int kPulseSlash = 1724;
constexpr int kPulseTimeCombo = 1723;
constexpr int kDbValueEdit = 1044;
constexpr int kDbUnitCombo = 1717;
constexpr int kDbLevelEdit = 1045;
constexpr int kDbSensitivityEdit = 1044;

// The formulas: coefficient of an EU entry, of a pulse entry at a sampling rate (Hz), the
// 0 dB reference of a dB entry and of a microphone sensitivity (mV/Pa).
double EuCoefficient(const EuCoefInput& input);
double PulseCoefficient(const PulseEuInput& input, double samplingRate);
double DbReference(const DbValueInput& input);
double DbReferenceOfSensitivity(double sensitivity);

class CEuCoefDlg : public CDialog {
public:
    CEuCoefDlg(std::string inputUnit, std::string outputUnit, CWnd* parent = nullptr);
    void SetInput(const EuCoefInput& input) { input_ = input; }
    void GetInput(EuCoefInput& input) const { input = input_; }
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    EuCoefInput input_;
    std::string inputUnit_, outputUnit_;
};

class CPulseEuDlg : public CDialog {
public:
    explicit CPulseEuDlg(CWnd* parent = nullptr);
    void SetInput(const PulseEuInput& input, double samplingRate) {
        input_ = input;
        samplingRate_ = samplingRate;
    }
    void GetInput(PulseEuInput& input) const { input = input_; }
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnConversionChange();
    void OnCountKillFocus();
    // A slider message: SB_LINELEFT/SB_PAGELEFT lower, SB_LINERIGHT/SB_PAGERIGHT raise, the
    // thumb codes take the thumb's position.
    void OnSliderScroll(UINT code);

private:
    LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    void ShowCountType();

    PulseEuInput input_;
    double samplingRate_ = 1000.0;
    int countType_ = 100;
};

class CDbValueDlg : public CDialog {
public:
    explicit CDbValueDlg(std::string label, CWnd* parent = nullptr);
    void SetInput(const DbValueInput& input) { input_ = input; }
    void GetInput(DbValueInput& input) const { input = input_; }
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    DbValueInput input_;
    std::string label_;
};

class CDbSensitivityDlg : public CDialog {
public:
    explicit CDbSensitivityDlg(CWnd* parent = nullptr);
    void SetInput(const DbValueInput& input) { input_ = input; }
    void GetInput(DbValueInput& input) const { input = input_; }
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    DbValueInput input_;
};
