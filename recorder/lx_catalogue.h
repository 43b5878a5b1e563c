// The LX hardware catalogue: the fixed tables of the LX recorders (input ranges with their
// full-scale values, tacho settings, filter, coupling, excitation and monitor choices, the
// sampling-rate series with their rate codes) read through small accessor functions.
//
// A test condition stores codes, never table positions; positions exist only for combo
// boxes. Codes are small non-negative numbers (0 to 255); a code that is not in a table gets
// the neutral answer of the accessor (-1 position, null name, 1.0 per count, 0.0 limits).
// Every range has a full scale FS of 25000 counts.
//
// The catalogue has no state: any thread may call it.
#pragma once

// LX model ids as the rate search takes them, derived from a condition's hardware code.
constexpr int kLxModelDe10 = 0x00;
constexpr int kLxModelRa20 = 0x10;
constexpr int kLxModelZi10r = 0x20;
constexpr int kLxModelDa110 = 0x80;
constexpr int kLxModelZu120 = 0x90;
constexpr int kLxModelVu110v = 0xA0;

// Names return null for a position outside the table; codes return 0 for such a position.

// DC, PA, PA (H) and DC2 ranges (7 each).
int LxDcRangeCount();
const char* LxDcRangeName(int index);
int LxDcRangeCode(int index);
int LxDcRangeIndexOfCode(int code);
const char* LxDcRangeNameOfCode(int code);
int LxDcRangeIndexOfName(const char* name);
double LxDcRangeValuePerCount(int code);
double LxDcRangeOffset(int code);
double LxDcRangeLower(int code);
double LxDcRangeUpper(int code);

const char* LxPaRangeName(int index);
int LxPaRangeCode(int index);
int LxPaRangeIndexOfCode(int code);
const char* LxPaRangeNameOfCode(int code);
int LxPaRangeIndexOfName(const char* name);
double LxPaRangeValuePerCount(int code);
double LxPaRangeOffset(int code);
double LxPaRangeLower(int code);
double LxPaRangeUpper(int code);

const char* LxPaHRangeName(int index);
int LxPaHRangeCode(int index);
int LxPaHRangeIndexOfCode(int code);
const char* LxPaHRangeNameOfCode(int code);
int LxPaHRangeIndexOfName(const char* name);
double LxPaHRangeValuePerCount(int code);
double LxPaHRangeOffset(int code);
double LxPaHRangeLower(int code);
double LxPaHRangeUpper(int code);

// PA2 and PA3 ranges (8 each).
int LxPa2RangeCount();
const char* LxPa2RangeName(int index);
int LxPa2RangeCode(int index);
int LxPa2RangeIndexOfCode(int code);
const char* LxPa2RangeNameOfCode(int code);
int LxPa2RangeIndexOfName(const char* name);
double LxPa2RangeValuePerCount(int code);
double LxPa2RangeOffset(int code);
double LxPa2RangeLower(int code);
double LxPa2RangeUpper(int code);

const char* LxPa3RangeName(int index);
int LxPa3RangeCode(int index);
int LxPa3RangeIndexOfCode(int code);
const char* LxPa3RangeNameOfCode(int code);
int LxPa3RangeIndexOfName(const char* name);
double LxPa3RangeValuePerCount(int code);
double LxPa3RangeOffset(int code);
double LxPa3RangeLower(int code);
double LxPa3RangeUpper(int code);

const char* LxDc2RangeName(int index);
int LxDc2RangeCode(int index);
int LxDc2RangeIndexOfCode(int code);
const char* LxDc2RangeNameOfCode(int code);
int LxDc2RangeIndexOfName(const char* name);
double LxDc2RangeValuePerCount(int code);
double LxDc2RangeOffset(int code);
double LxDc2RangeLower(int code);
double LxDc2RangeUpper(int code);

// Output and monitor ranges (42 each; names and codes only). Code 0 is "5.0V", codes 1 to
// 41 are "1.0V" to "5.0V".
int LxOutRangeCount();
const char* LxOutRangeName(int index);
int LxOutRangeCode(int index);
int LxOutRangeIndexOfCode(int code);
const char* LxOutRangeNameOfCode(int code);
int LxOutRangeIndexOfName(const char* name);

const char* LxMonitorRangeName(int index);
int LxMonitorRangeCode(int index);
int LxMonitorRangeIndexOfCode(int code);

// Strain ranges, chosen by the strain unit text of the channel: "mV/V", "V", and any other
// text (null and empty included) means "uST".
int LxStRangeCount(const char* unit);
const char* LxStRangeName(int index, const char* unit);
int LxStRangeCode(int index, const char* unit);
int LxStRangeIndexOfCode(int code, const char* unit);
int LxStRangeIndexOfName(const char* name, const char* unit);
double LxStRangeValuePerCount(int code, const char* unit);
double LxStRangeOffset(int code, const char* unit);
double LxStRangeLower(int code, const char* unit);
double LxStRangeUpper(int code, const char* unit);

// Tacho modes (5; the count is that of the clock series, as the dialogs ask it).
int LxClockCount();
const char* LxTachoModeName(int index);
int LxTachoModeCode(int index);
int LxTachoModeIndexOfCode(int code);
const char* LxTachoModeNameOfCode(int code);

// Tacho ranges by mode; modes 0 and 1 (pulse counts) have none. A range that cannot be
// found spans 0 to 25000 counts at 1.0 per count.
int LxTachoRangeCount(int mode);
const char* LxTachoRangeName(int mode, int index);
int LxTachoRangeCode(int mode, int index);
int LxTachoRangeIndexOfCode(int mode, int code);
const char* LxTachoRangeNameOfCode(int mode, int code);
int LxTachoRangeIndexOfName(int mode, const char* name);
double LxTachoRangeValuePerCount(int mode, int code);
double LxTachoRangeOffset(int mode, int code);
double LxTachoRangeLower(int mode, int code);
double LxTachoRangeUpper(int mode, int code);

// Tacho threshold levels (6).
int LxTachoLevelCount();
const char* LxTachoLevelName(int index);
int LxTachoLevelCode(int index);
int LxTachoLevelIndexOfCode(int code);
const char* LxTachoLevelNameOfCode(int code);
int LxTachoLevelIndexOfName(const char* name);

// Coupling (2), PA sensor current (2), input form (2), high-pass filter (3),
// frequency weighting (3).
const char* LxCouplingName(int index);
int LxCouplingCode(int index);
int LxCouplingIndexOfCode(int code);

const char* LxPaCurrentName(int index);
int LxPaCurrentCode(int index);
int LxPaCurrentIndexOfCode(int code);

const char* LxInputFormName(int index);
int LxInputFormCode(int index);

const char* LxHighpassName(int index);
int LxHighpassCode(int index);

const char* LxWeightingName(int index);
int LxWeightingCode(int index);
int LxWeightingIndexOfCode(int code);

// Strain units (2): "uST" code 0, "mV/V" code 1.
int LxStrainUnitCount();
const char* LxStrainUnitName(int index);
int LxStrainUnitCode(int index);

// Low-pass filter (9).
int LxLowpassCount();
const char* LxLowpassName(int index);
int LxLowpassCode(int index);
int LxLowpassIndexOfCode(int code);
int LxLowpassIndexOfName(const char* name);

// Bridge excitation (3).
int LxExcitationCount();
const char* LxExcitationName(int index);
int LxExcitationCode(int index);
int LxExcitationIndexOfCode(int code);

// Sampling clock series (5; code = index).
const char* LxClockName(int index);
int LxClockCode(int index);

// Sampling rates of a clock series. A rate code is read only together with its series (code
// 48 is 1 kHz in series 1 and in series 4). A series outside 0 to 4 has no rates.
int LxSamplingRateCount(int series);
const char* LxSamplingRateName(int index, int series);
const char* LxSamplingBandName(int index, int series);
int LxSamplingRateCode(int index, int series);
int LxSamplingRateIndexOfCode(int code, int series);
// Hz of a rate code; a code absent from its series gives the series' first rate, and a series
// outside the catalogue 0.0.
double LxSamplingRate(int code, int series);

// The clock series of a rate in Hz on an LX model (kLxModel...), -1 when none fits.
int LxClockOfRate(double rate, int modelId);
// The position of a rate inside the series LxClockOfRate gives; in the slow series the
// largest rate that does not exceed it. -1 when none fits.
int LxSamplingRateIndexOfRate(double rate, int modelId);

// The amplifier id of a DOVErad header keyword (exact, case-sensitive), 0 for any other text.
int LxAmpIdOfKeyword(const char* keyword);
