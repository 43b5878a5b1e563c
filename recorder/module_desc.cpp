/*
 * Serves the settings of each recorder module type: range, filter and option names with their
 * codes, range limits, count factors and sensitivity limits. CreateModuleDesc picks a small class
 * by type code; its template base answers each call from that type's constant ModuleTables through
 * the bounds-checked list helpers. In every list a code equals its position, so one shared code
 * array serves them all, and moving or inserting an entry changes the codes of those after it.
 * Nothing here is modified after compilation, and the returned names and code tables stay valid
 * for the whole program.
 */
#include "recorder/module_desc.h"

#include <array>
#include <span>

#include "data/condition/amp_ids.h"

namespace {

// One selectable range; its place in the table is its code. With the helpers below, upper equals
// 25000 times valuePerCount, but the tables written out by hand do not keep to that, so neither
// value may be derived from the other.
struct ModuleRange {
    const char* name;
    double lower;
    double upper;
    double valuePerCount;
    double offset;
};

using Names = std::span<const char* const>;

// Everything one module type can answer. The spans own nothing, so they must view arrays that live
// as long as the program. Initialisers are positional, and filters and the three options share one
// type: swapping two of them compiles and silently shows the wrong list. An empty span means the
// type lacks that setting.
struct ModuleTables {
    const char* displayName;
    const char* shortName;
    // Ranges from " " (a single space) for types without a unit to "" for kGxCan, so a test for an
    // empty text does not catch them all.
    const char* unit;
    std::span<const ModuleRange> ranges;
    Names filters;
    // What an option slot means depends on the type: slot 1 holds directions, input levels, edges
    // or bit rates, slot 2 polarisations, currents, excitations or id formats, slot 3 output
    // offsets or an on/off switch.
    Names option1;
    Names option2;
    Names option3;
    double sensitivityMin;
    double sensitivityMax;
};

constexpr double kFullScaleCounts = 25000.0;

// Ranges symmetric about zero whose full scale is their upper limit.
constexpr ModuleRange Symmetric(const char* name, double fs) {
    // For "0.5V" the factor is 0.5 / 25000 = 0.00002, so 25000 counts give 0.5 and -25000 counts
    // give -0.5.
    return {name, -fs, fs, fs / kFullScaleCounts, 0.0};
}
// Ranges from a fixed lower limit whose full scale is their upper limit.
constexpr ModuleRange From(const char* name, double lower, double upper) {
    // The lower limit does not enter the factor: "AC 200Hz" starts at 10 but gets 200 / 25000 =
    // 0.008 per count, with zero counts still meaning 0.
    return {name, lower, upper, upper / kFullScaleCounts, 0.0};
}

// Every list's code of position i is i; the longest list has 101 entries.
constexpr auto kCodes = [] {
    // The size is set by kAoOffsets, -5.0 V to 5.0 V in 101 steps. A longer list needs a larger
    // array and loop bound here, as the lookups index it without a check of their own.
    std::array<int, 101> codes{};
    for (int i = 0; i < 101; ++i) codes[i] = i;
    return codes;
}();

// --- ranges ---

constexpr ModuleRange kDcRanges[] = {Symmetric("0.5V", 0.5), Symmetric("1V", 1),   Symmetric("2V", 2),
                                     Symmetric("5V", 5),     Symmetric("10V", 10), Symmetric("20V", 20)};
// The factor is 1.0 in every entry, so only the limits carry the voltage. Codes run from 0 for
// "1.0V" to 40 for "5.0V", for example 15 for "2.5V"; the LX output ranges number the same
// voltages one higher.
constexpr ModuleRange kAoRanges[] = {
    {"1.0V", -1.0, 1.0, 1.0, 0.0}, {"1.1V", -1.1, 1.1, 1.0, 0.0}, {"1.2V", -1.2, 1.2, 1.0, 0.0},
    {"1.3V", -1.3, 1.3, 1.0, 0.0}, {"1.4V", -1.4, 1.4, 1.0, 0.0}, {"1.5V", -1.5, 1.5, 1.0, 0.0},
    {"1.6V", -1.6, 1.6, 1.0, 0.0}, {"1.7V", -1.7, 1.7, 1.0, 0.0}, {"1.8V", -1.8, 1.8, 1.0, 0.0},
    {"1.9V", -1.9, 1.9, 1.0, 0.0}, {"2.0V", -2.0, 2.0, 1.0, 0.0}, {"2.1V", -2.1, 2.1, 1.0, 0.0},
    {"2.2V", -2.2, 2.2, 1.0, 0.0}, {"2.3V", -2.3, 2.3, 1.0, 0.0}, {"2.4V", -2.4, 2.4, 1.0, 0.0},
    {"2.5V", -2.5, 2.5, 1.0, 0.0}, {"2.6V", -2.6, 2.6, 1.0, 0.0}, {"2.7V", -2.7, 2.7, 1.0, 0.0},
    {"2.8V", -2.8, 2.8, 1.0, 0.0}, {"2.9V", -2.9, 2.9, 1.0, 0.0}, {"3.0V", -3.0, 3.0, 1.0, 0.0},
    {"3.1V", -3.1, 3.1, 1.0, 0.0}, {"3.2V", -3.2, 3.2, 1.0, 0.0}, {"3.3V", -3.3, 3.3, 1.0, 0.0},
    {"3.4V", -3.4, 3.4, 1.0, 0.0}, {"3.5V", -3.5, 3.5, 1.0, 0.0}, {"3.6V", -3.6, 3.6, 1.0, 0.0},
    {"3.7V", -3.7, 3.7, 1.0, 0.0}, {"3.8V", -3.8, 3.8, 1.0, 0.0}, {"3.9V", -3.9, 3.9, 1.0, 0.0},
    {"4.0V", -4.0, 4.0, 1.0, 0.0}, {"4.1V", -4.1, 4.1, 1.0, 0.0}, {"4.2V", -4.2, 4.2, 1.0, 0.0},
    {"4.3V", -4.3, 4.3, 1.0, 0.0}, {"4.4V", -4.4, 4.4, 1.0, 0.0}, {"4.5V", -4.5, 4.5, 1.0, 0.0},
    {"4.6V", -4.6, 4.6, 1.0, 0.0}, {"4.7V", -4.7, 4.7, 1.0, 0.0}, {"4.8V", -4.8, 4.8, 1.0, 0.0},
    {"4.9V", -4.9, 4.9, 1.0, 0.0}, {"5.0V", -5.0, 5.0, 1.0, 0.0},
};
// The limits are in dB but the factor is linear: 25000 counts give 0.000008 * 25000 = 0.2 on
// "80dB" and 2.0 on "100dB", ten times more for 20 dB. Multiplying counts by the factor therefore
// does not give a dB value.
constexpr ModuleRange kMcRanges[] = {{"80dB", 0, 80, 0.000008, 0.0},  {"90dB", 0, 90, 0.0000252, 0.0},
                                     {"100dB", 0, 100, 0.00008, 0.0}, {"110dB", 0, 110, 0.000252, 0.0},
                                     {"120dB", 0, 120, 0.0008, 0.0},  {"130dB", 0, 130, 0.002528, 0.0}};
// Shared by kGxPa and kGxPat, so a change here reaches both types.
constexpr ModuleRange kPaRanges[] = {Symmetric("0.1V", 0.1), Symmetric("0.2V", 0.2), Symmetric("0.5V", 0.5),
                                     Symmetric("1V", 1),     Symmetric("2V", 2),     Symmetric("5V", 5),
                                     Symmetric("10V", 10),   Symmetric("20V", 20)};
// The input kind is part of the range: codes 0 to 5 are TTL, 6 to 10 are AC with a lower limit of
// 10 Hz.
constexpr ModuleRange kFvRanges[] = {
    From("TTL 1Hz", 0, 1),       From("TTL 100Hz", 0, 100),     From("TTL 1kHz", 0, 1000),
    From("TTL 10kHz", 0, 10000), From("TTL 100kHz", 0, 100000), From("TTL 500kHz", 0, 500000),
    From("AC 200Hz", 10, 200),   From("AC 500Hz", 10, 500),     From("AC 1kHz", 10, 1000),
    From("AC 10kHz", 10, 10000), From("AC 20kHz", 10, 20000)};
constexpr ModuleRange kChRanges[] = {From("1G", 0, 1),   From("5G", 0, 5),     From("10G", 0, 10),
                                     From("50G", 0, 50), From("100G", 0, 100), From("500G", 0, 500)};
// The value of one count is the range position plus one.
constexpr ModuleRange kPcRanges[] = {{"LO (4 - 10V)", 4, 10, 1.0, 0.0}, {"HI (8 - 24V)", 8, 24, 2.0, 0.0}};
constexpr ModuleRange kStRanges[] = {Symmetric("200uST", 200),   Symmetric("500uST", 500),
                                     Symmetric("1000uST", 1000), Symmetric("2000uST", 2000),
                                     Symmetric("5000uST", 5000), Symmetric("10000uST", 10000)};
// Starts at 2000uST, so equal names have other codes than in kStRanges: "2000uST" is 0 here and 3
// there. A code means nothing without its module type.
constexpr ModuleRange kSt5Ranges[] = {Symmetric("2000uST", 2000),   Symmetric("5000uST", 5000),
                                      Symmetric("10000uST", 10000), Symmetric("20000uST", 20000),
                                      Symmetric("50000uST", 50000), Symmetric("100000uST", 100000)};
// Both thermocouple types share limits, factors and offsets; only the K names reach 1200deg.
constexpr ModuleRange kTcjRanges[] = {{"150deg", -50, 150, 0.007, 125.0},
                                      {"300deg", -50, 300, 0.013, 275.0},
                                      {"600deg", -50, 600, 0.025, 575.0}};
// "300deg" is code 0 here but code 1 in the J table, so a stored code cannot be carried from one
// type to the other.
constexpr ModuleRange kTckRanges[] = {{"300deg", -50, 150, 0.007, 125.0},
                                      {"600deg", -50, 300, 0.013, 275.0},
                                      {"1200deg", -50, 600, 0.025, 575.0}};

// --- filters ---

constexpr const char* kFilters16[] = {"OFF",   "2Hz",   "4Hz",  "8Hz",  "20Hz", "40Hz",  "80Hz",  "200Hz",
                                      "400Hz", "800Hz", "2kHz", "4kHz", "8kHz", "20kHz", "40kHz", "80kHz"};
// The extra "5kHz" and "10kHz" shift the codes after "4kHz": "8kHz" is 13 here and 12 in
// kFilters16.
constexpr const char* kFiltersPat[] = {"OFF",  "2Hz",   "4Hz",   "8Hz",   "20Hz",  "40Hz",
                                       "80Hz", "200Hz", "400Hz", "800Hz", "2kHz",  "4kHz",
                                       "5kHz", "8kHz",  "10kHz", "20kHz", "40kHz", "80kHz"};
// There is no "OFF" entry: code 0, which is also the answer for an invalid position, selects "A
// curve" here.
constexpr const char* kFiltersMc[] = {"A curve", "C curve", "FLAT"};
constexpr const char* kFiltersCh[] = {"OFF", "100Hz", "200Hz", "500Hz", "1kHz", "2kHz", "5kHz", "10kHz"};
constexpr const char* kFiltersSt[] = {"OFF", "25Hz", "50Hz", "250Hz", "500Hz", "2.5kHz", "5kHz", "24kHz"};
// Differs from kFiltersSt only at code 1, "10Hz" instead of "25Hz".
constexpr const char* kFiltersSt5[] = {"OFF", "10Hz", "50Hz", "250Hz", "500Hz", "2.5kHz", "5kHz", "24kHz"};
constexpr const char* kFiltersTc[] = {"OFF", "5Hz", "10Hz", "20Hz"};

// --- options ---

constexpr const char* kDioDirections[] = {"Input", "Output"};
constexpr const char* kFvInputLevels[] = {"50mV", "100mV", "500mV", "1V"};
constexpr const char* kPcEdges[] = {"RISE", "FALL"};
constexpr const char* kCanBitRates[] = {"10K Bps",   "20K Bps",   "33.3K Bps", "50K Bps",
                                        "62.5K Bps", "83.3K Bps", "125K Bps",  "250K Bps",
                                        "500K Bps",  "800K Bps",  "1M Bps"};
constexpr const char* kMcPolarisations[] = {"0V", "200V"};
constexpr const char* kPaCurrents[] = {"OFF", "0.5mA", "3mA", "5mA"};
constexpr const char* kStExcitations[] = {"2V", "5V"};
constexpr const char* kCanIdFormats[] = {"Standard", "Extended"};
constexpr const char* kOnOff[] = {"OFF", "ON"};
// Output offsets -5.0 V to 5.0 V in 0.1 V steps; the middle one reads "0V".
constexpr const char* kAoOffsets[] = {
    "-5.0V", "-4.9V", "-4.8V", "-4.7V", "-4.6V", "-4.5V", "-4.4V", "-4.3V", "-4.2V", "-4.1V", "-4.0V",
    "-3.9V", "-3.8V", "-3.7V", "-3.6V", "-3.5V", "-3.4V", "-3.3V", "-3.2V", "-3.1V", "-3.0V", "-2.9V",
    "-2.8V", "-2.7V", "-2.6V", "-2.5V", "-2.4V", "-2.3V", "-2.2V", "-2.1V", "-2.0V", "-1.9V", "-1.8V",
    "-1.7V", "-1.6V", "-1.5V", "-1.4V", "-1.3V", "-1.2V", "-1.1V", "-1.0V", "-0.9V", "-0.8V", "-0.7V",
    "-0.6V", "-0.5V", "-0.4V", "-0.3V", "-0.2V", "-0.1V", "0V",    "0.1V",  "0.2V",  "0.3V",  "0.4V",
    "0.5V",  "0.6V",  "0.7V",  "0.8V",  "0.9V",  "1.0V",  "1.1V",  "1.2V",  "1.3V",  "1.4V",  "1.5V",
    "1.6V",  "1.7V",  "1.8V",  "1.9V",  "2.0V",  "2.1V",  "2.2V",  "2.3V",  "2.4V",  "2.5V",  "2.6V",
    "2.7V",  "2.8V",  "2.9V",  "3.0V",  "3.1V",  "3.2V",  "3.3V",  "3.4V",  "3.5V",  "3.6V",  "3.7V",
    "3.8V",  "3.9V",  "4.0V",  "4.1V",  "4.2V",  "4.3V",  "4.4V",  "4.5V",  "4.6V",  "4.7V",  "4.8V",
    "4.9V",  "5.0V",
};

// --- the module types ---

constexpr ModuleTables kGxDc{
    "DE-RIDA （DCアンプ）", "DE-RIDA", "V", kDcRanges, kFilters16, {}, {}, {}, 0.0, 0.0};
// The offsets stay in slot 3 with slots 1 and 2 empty, so a caller cannot assume that options fill
// up from the first slot.
constexpr ModuleTables kGxAo{
    "DA-RUVO （AOアンプ）", "DA-RUVO", "V", kAoRanges, kFilters16, {}, {}, kAoOffsets, 0.0, 0.0};
constexpr ModuleTables kGxMc{"VU-RIRA （マイク）", "VU-RIRA", "dB", kMcRanges, kFiltersMc, {},
                             kMcPolarisations,     {},        0.0,  0.0};
constexpr ModuleTables kGxPa{"VO-VOZA （ICP）", "VO-VOZA", "V", kPaRanges, kFilters16, {},
                             kPaCurrents,       kOnOff,    0.0, 0.0};
constexpr ModuleTables kGxDio{
    "RI-ZEVUD（デジタルI/O）", "RI-ZEVUD", " ", {}, {}, kDioDirections, {}, {}, 0.0, 0.0};
constexpr ModuleTables kGxFv{"DI-REDI （F/V）", "DI-REDI", "Hz", kFvRanges, {},
                             kFvInputLevels,    {},        {},   0.0,       0.0};
// The one type with real sensitivity limits, 0.1 to 999.0.
constexpr ModuleTables kGxCh{
    "RO-DEZA （チャージ）", "RO-DEZA", "G", kChRanges, kFiltersCh, {}, {}, {}, 0.1, 999.0};
constexpr ModuleTables kGxPc{"ZE-ZEDO （パルス）", "ZE-ZEDO", " ", kPcRanges, {}, kPcEdges, {}, {}, 0.0, 0.0};
constexpr ModuleTables kGxSt{"DO-DIDO （歪み）", "DO-DIDO", "uST", kStRanges, kFiltersSt, {},
                             kStExcitations,     {},        0.0,   0.0};
constexpr ModuleTables kGxTcj{
    "DE-VARAZ（熱Jタイプ）", "DE-VARAZ", "deg", kTcjRanges, kFiltersTc, {}, {}, {}, 0.0, 0.0};
constexpr ModuleTables kGxTck{
    "RA-DIDUR（熱Kタイプ）", "RA-DIDUR", "deg", kTckRanges, kFiltersTc, {}, {}, {}, 0.0, 0.0};
// Has neither ranges nor filters; its limits thus read 0.0 and its factor 1.0 for any position.
constexpr ModuleTables kGxCan{"DE-DOREZ （CAN）", "DE-DOREZ",    "", {},  {},
                              kCanBitRates,       kCanIdFormats, {}, 0.0, 0.0};
constexpr ModuleTables kGxSt5{"ZU-VIZE5 （歪み）", "ZU-VIZE5", "uST", kSt5Ranges, kFiltersSt5, {},
                              kStExcitations,      {},         0.0,   0.0};
// Equals kGxPa in ranges and options and differs in its filter list, so filter codes of the two
// are not interchangeable.
constexpr ModuleTables kGxPat{"DO-ZUVAZ （ICP）", "DO-ZUVAZ", "V", kPaRanges, kFiltersPat, {},
                              kPaCurrents,        kOnOff,     0.0, 0.0};

// --- list lookups shared by every list of every type ---

bool InList(std::size_t count, int index) {
    // With 16 entries, 0 to 15 pass while -1 and 16 fail; an empty list rejects every position.
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

// The null for a position outside the list is what lets NameOfCode pass on an unsuccessful search
// unchecked.
const char* NameAt(Names names, int index) {
    return InList(names.size(), index) ? names[index] : nullptr;
}
// The 0 for an invalid position is also the code of the first entry, so callers who need to tell
// them apart must check the count.
int CodeAt(std::size_t count, int index) {
    return InList(count, index) ? kCodes[index] : 0;
}
// Every non-empty list gets the same 101-entry array, whatever its own length; the reader must
// stop at the list's count. An empty list gives null.
const int* CodeTable(std::size_t count) {
    return count ? kCodes.data() : nullptr;
}

// Position of the first code equal to code; the count when none is.
int IndexOfCode(std::size_t count, int code) {
    // The bound is tested before the read: for a code missing from the 101-entry list, the other
    // order would read past the end of kCodes.
    std::size_t i = 0;
    while (i < count && kCodes[i] != code) ++i;
    // A missing code gives the count, not -1 as in the LX catalogue: code 99 among 16 filters
    // gives 16. For an empty list this is 0, so test the result against the count, not for a
    // negative value.
    return static_cast<int>(i);
}

// A code not in the list becomes the position one past the end, which NameAt turns into null.
const char* NameOfCode(Names names, int code) {
    return NameAt(names, IndexOfCode(names.size(), code));
}

// A descriptor answering from one type's constant tables.
template <const ModuleTables& T>
class CTableModuleDesc : public CModuleDesc {
public:
    const char* GetDisplayName() const override { return T.displayName; }
    const char* GetShortName() const override { return T.shortName; }
    const char* GetUnitText() const override { return T.unit; }

    int GetRangeCount() const override { return static_cast<int>(T.ranges.size()); }
    const char* GetRangeName(int index) const override {
        return InList(T.ranges.size(), index) ? T.ranges[index].name : nullptr;
    }
    int GetRangeCode(int index) const override { return CodeAt(T.ranges.size(), index); }
    int GetRangeIndexOfCode(int code) const override { return IndexOfCode(T.ranges.size(), code); }
    // Ranges are not a plain name list, so this goes through the two virtual range methods instead
    // of NameOfCode; a subclass that overrides either one changes this answer too.
    const char* GetRangeNameOfCode(int code) const override {
        return GetRangeName(GetRangeIndexOfCode(code));
    }
    // Takes a position, whereas the LX limit functions take a code. The 0.0 for an invalid
    // position is also a genuine lower limit of many ranges.
    double GetRangeLower(int index) const override {
        return InList(T.ranges.size(), index) ? T.ranges[index].lower : 0.0;
    }
    double GetRangeUpper(int index) const override {
        return InList(T.ranges.size(), index) ? T.ranges[index].upper : 0.0;
    }

    int GetFilterCount() const override { return static_cast<int>(T.filters.size()); }
    const char* GetFilterName(int index) const override { return NameAt(T.filters, index); }
    int GetFilterCode(int index) const override { return CodeAt(T.filters.size(), index); }
    int GetFilterIndexOfCode(int code) const override { return IndexOfCode(T.filters.size(), code); }
    const char* GetFilterNameOfCode(int code) const override { return NameOfCode(T.filters, code); }

    int GetOption1Count() const override { return static_cast<int>(T.option1.size()); }
    const char* GetOption1Name(int index) const override { return NameAt(T.option1, index); }
    int GetOption1Code(int index) const override { return CodeAt(T.option1.size(), index); }
    int GetOption1IndexOfCode(int code) const override { return IndexOfCode(T.option1.size(), code); }
    const char* GetOption1NameOfCode(int code) const override { return NameOfCode(T.option1, code); }

    int GetOption2Count() const override { return static_cast<int>(T.option2.size()); }
    const char* GetOption2Name(int index) const override { return NameAt(T.option2, index); }
    int GetOption2Code(int index) const override { return CodeAt(T.option2.size(), index); }
    int GetOption2IndexOfCode(int code) const override { return IndexOfCode(T.option2.size(), code); }
    const char* GetOption2NameOfCode(int code) const override { return NameOfCode(T.option2, code); }

    int GetOption3Count() const override { return static_cast<int>(T.option3.size()); }
    const char* GetOption3Name(int index) const override { return NameAt(T.option3, index); }
    int GetOption3Code(int index) const override { return CodeAt(T.option3.size(), index); }
    int GetOption3IndexOfCode(int code) const override { return IndexOfCode(T.option3.size(), code); }
    const char* GetOption3NameOfCode(int code) const override { return NameOfCode(T.option3, code); }

    // The neutral factor is 1.0 rather than 0.0, so multiplying by it leaves counts unchanged when
    // the type has no such range.
    double GetRangeValuePerCount(int index) const override {
        return InList(T.ranges.size(), index) ? T.ranges[index].valuePerCount : 1.0;
    }
    // Nonzero only for the two thermocouple types, so code tested with other modules alone would
    // not reveal a forgotten offset.
    double GetRangeOffset(int index) const override {
        return InList(T.ranges.size(), index) ? T.ranges[index].offset : 0.0;
    }

    const int* GetRangeCodeTable() const override { return CodeTable(T.ranges.size()); }
    const int* GetFilterCodeTable() const override { return CodeTable(T.filters.size()); }
    const int* GetOption1CodeTable() const override { return CodeTable(T.option1.size()); }
    const int* GetOption2CodeTable() const override { return CodeTable(T.option2.size()); }
    const int* GetOption3CodeTable() const override { return CodeTable(T.option3.size()); }

    // Both limits are 0.0 for every type but kGxCh; clamping to them unconditionally would turn
    // any sensitivity into 0.
    double GetSensitivityMin() const override { return T.sensitivityMin; }
    double GetSensitivityMax() const override { return T.sensitivityMax; }
};

}  // namespace

// These classes only bind the template to a table set. A new module type needs its tables, a class
// here and a case in CreateModuleDesc; without the case it silently gets the plain base
// descriptor.
class CModuleDescGXDC final : public CTableModuleDesc<kGxDc> {};
class CModuleDescGXAO final : public CTableModuleDesc<kGxAo> {};
class CModuleDescGXMC final : public CTableModuleDesc<kGxMc> {};
class CModuleDescGXPA final : public CTableModuleDesc<kGxPa> {};
// A digital channel reads 0 or 1 although the type has no ranges.
class CModuleDescGXDIO final : public CTableModuleDesc<kGxDio> {
public:
    // Ignores the position, since with a range count of 0 no position is valid.
    double GetRangeLower(int) const override { return 0.0; }
    // Without this override the empty range list would answer 0.0, leaving a span of 0 to 0.
    double GetRangeUpper(int) const override { return 1.0; }
};
class CModuleDescGXFV final : public CTableModuleDesc<kGxFv> {};
class CModuleDescGXCH final : public CTableModuleDesc<kGxCh> {};
class CModuleDescGXPC final : public CTableModuleDesc<kGxPc> {};
class CModuleDescGXST final : public CTableModuleDesc<kGxSt> {};
class CModuleDescGXTCJ final : public CTableModuleDesc<kGxTcj> {};
class CModuleDescGXTCK final : public CTableModuleDesc<kGxTck> {};
class CModuleDescGXCAN final : public CTableModuleDesc<kGxCan> {};
class CModuleDescGXST5 final : public CTableModuleDesc<kGxSt5> {};
class CModuleDescGXPAT final : public CTableModuleDesc<kGxPat> {};

// Gives the caller a new descriptor to own on each call; copies for one type code answer alike, as
// they hold no data of their own. The object is destroyed through CModuleDesc, whose destructor
// therefore has to be virtual.
std::unique_ptr<CModuleDesc> CreateModuleDesc(int typeCode) {
    switch (typeCode) {
        case kGxModuleDc:
            return std::make_unique<CModuleDescGXDC>();
        case kGxModuleAo:
            return std::make_unique<CModuleDescGXAO>();
        case kGxModuleMc:
            return std::make_unique<CModuleDescGXMC>();
        case kGxModulePa:
            return std::make_unique<CModuleDescGXPA>();
        case kGxModuleDio:
            return std::make_unique<CModuleDescGXDIO>();
        case kGxModuleFv:
            return std::make_unique<CModuleDescGXFV>();
        case kGxModuleCh:
            return std::make_unique<CModuleDescGXCH>();
        case kGxModulePc:
            return std::make_unique<CModuleDescGXPC>();
        case kGxModuleSt:
            return std::make_unique<CModuleDescGXST>();
        case kGxModuleTcj:
            return std::make_unique<CModuleDescGXTCJ>();
        case kGxModuleTck:
            return std::make_unique<CModuleDescGXTCK>();
        case kGxModuleCan:
            return std::make_unique<CModuleDescGXCAN>();
        case kGxModuleSt5:
            return std::make_unique<CModuleDescGXST5>();
        case kGxModulePat:
            return std::make_unique<CModuleDescGXPAT>();
        default:
            // An unknown type code gives the base class's own answers rather than a null pointer,
            // so the result can be used without a check, but it does not tell the caller that the
            // code was unknown.
            return std::make_unique<CModuleDesc>();
    }
}
