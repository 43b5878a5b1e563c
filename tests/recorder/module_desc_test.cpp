/*
 * Checks the module descriptors returned by CreateModuleDesc against a hand-written table of
 * expected names, units, ranges, filters and options. Catalogue builds one expected entry per
 * module type, and the first test walks it, passing each list to CheckList through a row of
 * member-function pointers so that ranges, filters and options share the same checks. Further
 * tests cover type codes outside the table, positions outside the lists and the exact bytes of one
 * display name. The rule behind the list checks is that an item's code equals its position, and
 * that a failed code lookup returns the list's count.
 */
#include "recorder/module_desc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/condition/amp_ids.h"

namespace {

using Names = std::vector<std::string>;

// One expected range. Entries are filled by position, so the order of the four doubles matters:
// swapping two of them would still compile.
struct Range {
    std::string name;
    double lower;
    double upper;
    double perCount;
    double offset;
};

// Expected data for one module type. Catalogue fills it by position, and the filter and option
// lists share one type, so reordering those fields would silently move expectations to the wrong
// getter.
struct Type {
    int code;
    const char* display;
    const char* shortName;
    const char* unit;
    std::vector<Range> ranges;
    Names filters;
    Names option1;
    Names option2;
    Names option3;
    // Both limits are 0 except in the kGxModuleCh entry, which expects 0.1 to 999.
    double sensitivityMin;
    double sensitivityMax;
};

// Builds ranges running from -fs to +fs with 1/25000 of full scale per count, so "5V" gives -5 to
// 5 and 0.0002 per count. The lists are paired by index, and fs must be at least as long as names
// because only names sets the loop bound.
std::vector<Range> Symmetric(const Names& names, const std::vector<double>& fs) {
    std::vector<Range> r;
    for (std::size_t i = 0; i < names.size(); ++i)
        r.push_back({names[i], -fs[i], fs[i], fs[i] / 25000.0, 0.0});
    return r;
}

// One decimal is kept even for whole numbers, so 1 becomes "1.0V". The longest text needed here,
// such as "-5.0V", fits the buffer easily; snprintf would cut off anything longer.
std::string Volts(double v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1fV", v);
    return text;
}

// Yields 41 ranges from "1.0V" to "5.0V" in steps of 0.1. Each value is computed from the integer
// index instead of by repeated addition, so rounding errors do not build up. The value per count
// is 1.0 here, not a fraction of full scale.
std::vector<Range> AoRanges() {
    std::vector<Range> r;
    for (int i = 0; i <= 40; ++i) {
        double v = (10 + i) / 10.0;
        r.push_back({Volts(v), -v, v, 1.0, 0.0});
    }
    return r;
}

// Yields 101 texts from "-5.0V" to "5.0V". The middle entry is special-cased because Volts would
// give "0.0V" where "0V" is expected.
Names AoOffsets() {
    Names n;
    for (int i = 0; i <= 100; ++i) n.push_back(i == 50 ? "0V" : Volts((i - 50) / 10.0));
    return n;
}

const Names kFilters16 = {"OFF",   "2Hz",   "4Hz",  "8Hz",  "20Hz", "40Hz",  "80Hz",  "200Hz",
                          "400Hz", "800Hz", "2kHz", "4kHz", "8kHz", "20kHz", "40kHz", "80kHz"};
const Names kPaVolts = {"0.1V", "0.2V", "0.5V", "1V", "2V", "5V", "10V", "20V"};
// Full-scale values for kPaVolts, matched by index; a change to one list needs the same change in
// the other.
const std::vector<double> kPaFs = {0.1, 0.2, 0.5, 1, 2, 5, 10, 20};
const Names kPaCurrents = {"OFF", "0.5mA", "3mA", "5mA"};
const Names kThermoFilters = {"OFF", "5Hz", "10Hz", "20Hz"};
// In each row the offset minus 25000 times the value per count gives the lower limit: 125 - 25000
// * 0.007 = -50. Changing one of these numbers alone breaks that relation. The names are left
// empty for Thermo to fill in.
const std::vector<Range> kThermoLimits = {
    {"", -50, 150, 0.007, 125.0}, {"", -50, 300, 0.013, 275.0}, {"", -50, 600, 0.025, 575.0}};

// Works on a copy, so the shared limits stay unnamed. It reads one name per row of kThermoLimits,
// so callers must pass at least three. The limits do not depend on the names: the kGxModuleTck
// entry pairs "1200deg" with an upper limit of 600.
std::vector<Range> Thermo(const Names& names) {
    auto r = kThermoLimits;
    for (std::size_t i = 0; i < r.size(); ++i) r[i].name = names[i];
    return r;
}

// Where ranges are written out, the value per count follows different rules. The Hz and G entries
// use the upper limit divided by 25000, even where the lower limit is 10: "AC 200Hz" gives 200 /
// 25000 = 0.008. The dB entries grow tenfold per 20 dB, from 0.000008 at 80 to 0.00008 at 100.
std::vector<Type> Catalogue() {
    return {
        {kGxModuleDc,
         "DE-RIDA （DCアンプ）",
         "DE-RIDA",
         "V",
         Symmetric({"0.5V", "1V", "2V", "5V", "10V", "20V"}, {0.5, 1, 2, 5, 10, 20}),
         kFilters16,
         {},
         {},
         {},
         0,
         0},
        {kGxModuleAo,
         "DA-RUVO （AOアンプ）",
         "DA-RUVO",
         "V",
         AoRanges(),
         kFilters16,
         {},
         {},
         AoOffsets(),
         0,
         0},
        {kGxModuleMc,
         "VU-RIRA （マイク）",
         "VU-RIRA",
         "dB",
         {{"80dB", 0, 80, 0.000008, 0},
          {"90dB", 0, 90, 0.0000252, 0},
          {"100dB", 0, 100, 0.00008, 0},
          {"110dB", 0, 110, 0.000252, 0},
          {"120dB", 0, 120, 0.0008, 0},
          {"130dB", 0, 130, 0.002528, 0}},
         {"A curve", "C curve", "FLAT"},
         {},
         {"0V", "200V"},
         {},
         0,
         0},
        {kGxModulePa,
         "VO-VOZA （ICP）",
         "VO-VOZA",
         "V",
         Symmetric(kPaVolts, kPaFs),
         kFilters16,
         {},
         kPaCurrents,
         {"OFF", "ON"},
         0,
         0},
        {kGxModuleDio, "RI-ZEVUD（デジタルI/O）", "RI-ZEVUD", " ", {}, {}, {"Input", "Output"}, {}, {}, 0, 0},
        {kGxModuleFv,
         "DI-REDI （F/V）",
         "DI-REDI",
         "Hz",
         {{"TTL 1Hz", 0, 1, 0.00004, 0},
          {"TTL 100Hz", 0, 100, 0.004, 0},
          {"TTL 1kHz", 0, 1000, 0.04, 0},
          {"TTL 10kHz", 0, 10000, 0.4, 0},
          {"TTL 100kHz", 0, 100000, 4.0, 0},
          {"TTL 500kHz", 0, 500000, 20.0, 0},
          {"AC 200Hz", 10, 200, 0.008, 0},
          {"AC 500Hz", 10, 500, 0.02, 0},
          {"AC 1kHz", 10, 1000, 0.04, 0},
          {"AC 10kHz", 10, 10000, 0.4, 0},
          {"AC 20kHz", 10, 20000, 0.8, 0}},
         {},
         {"50mV", "100mV", "500mV", "1V"},
         {},
         {},
         0,
         0},
        {kGxModuleCh,
         "RO-DEZA （チャージ）",
         "RO-DEZA",
         "G",
         {{"1G", 0, 1, 1 / 25000.0, 0},
          {"5G", 0, 5, 5 / 25000.0, 0},
          {"10G", 0, 10, 10 / 25000.0, 0},
          {"50G", 0, 50, 50 / 25000.0, 0},
          {"100G", 0, 100, 100 / 25000.0, 0},
          {"500G", 0, 500, 500 / 25000.0, 0}},
         {"OFF", "100Hz", "200Hz", "500Hz", "1kHz", "2kHz", "5kHz", "10kHz"},
         {},
         {},
         {},
         0.1,
         999.0},
        {kGxModulePc,
         "ZE-ZEDO （パルス）",
         "ZE-ZEDO",
         " ",
         {{"LO (4 - 10V)", 4, 10, 1.0, 0}, {"HI (8 - 24V)", 8, 24, 2.0, 0}},
         {},
         {"RISE", "FALL"},
         {},
         {},
         0,
         0},
        {kGxModuleSt,
         "DO-DIDO （歪み）",
         "DO-DIDO",
         "uST",
         Symmetric({"200uST", "500uST", "1000uST", "2000uST", "5000uST", "10000uST"},
                   {200, 500, 1000, 2000, 5000, 10000}),
         {"OFF", "25Hz", "50Hz", "250Hz", "500Hz", "2.5kHz", "5kHz", "24kHz"},
         {},
         {"2V", "5V"},
         {},
         0,
         0},
        {kGxModuleTcj,
         "DE-VARAZ（熱Jタイプ）",
         "DE-VARAZ",
         "deg",
         Thermo({"150deg", "300deg", "600deg"}),
         kThermoFilters,
         {},
         {},
         {},
         0,
         0},
        {kGxModuleTck,
         "RA-DIDUR（熱Kタイプ）",
         "RA-DIDUR",
         "deg",
         Thermo({"300deg", "600deg", "1200deg"}),
         kThermoFilters,
         {},
         {},
         {},
         0,
         0},
        {kGxModuleCan,
         "DE-DOREZ （CAN）",
         "DE-DOREZ",
         "",
         {},
         {},
         {"10K Bps", "20K Bps", "33.3K Bps", "50K Bps", "62.5K Bps", "83.3K Bps", "125K Bps", "250K Bps",
          "500K Bps", "800K Bps", "1M Bps"},
         {"Standard", "Extended"},
         {},
         0,
         0},
        {kGxModuleSt5,
         "ZU-VIZE5 （歪み）",
         "ZU-VIZE5",
         "uST",
         Symmetric({"2000uST", "5000uST", "10000uST", "20000uST", "50000uST", "100000uST"},
                   {2000, 5000, 10000, 20000, 50000, 100000}),
         {"OFF", "10Hz", "50Hz", "250Hz", "500Hz", "2.5kHz", "5kHz", "24kHz"},
         {},
         {"2V", "5V"},
         {},
         0,
         0},
        {kGxModulePat,
         "DO-ZUVAZ （ICP）",
         "DO-ZUVAZ",
         "V",
         Symmetric(kPaVolts, kPaFs),
         {"OFF", "2Hz", "4Hz", "8Hz", "20Hz", "40Hz", "80Hz", "200Hz", "400Hz", "800Hz", "2kHz", "4kHz",
          "5kHz", "8kHz", "10kHz", "20kHz", "40kHz", "80kHz"},
         {},
         kPaCurrents,
         {"OFF", "ON"},
         0,
         0},
    };
}

// The five operations of one list and its code table.
struct ListOps {
    // Shown in the failure trace, since the same assertions run for every list.
    const char* label;
    int (CModuleDesc::*count)() const;
    const char* (CModuleDesc::*name)(int) const;
    int (CModuleDesc::*code)(int) const;
    int (CModuleDesc::*indexOfCode)(int) const;
    const char* (CModuleDesc::*nameOfCode)(int) const;
    const int* (CModuleDesc::*codeTable)() const;
};

// Checks one list in both directions, position to code and code to position. A failed ASSERT
// leaves only this function, so the caller goes on to its next list.
void CheckList(const CModuleDesc& d, const ListOps& ops, const Names& names) {
    SCOPED_TRACE(ops.label);
    const int n = static_cast<int>(names.size());
    // Must stop here on a mismatch, because the loop below indexes the code table up to n.
    ASSERT_EQ((d.*ops.count)(), n);
    const int* codes = (d.*ops.codeTable)();
    // An empty list must have no code table at all, not a pointer to an empty one.
    if (n == 0) {
        EXPECT_EQ(codes, nullptr);
    } else {
        ASSERT_NE(codes, nullptr);
    }
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        // With a std::string on one side the text is compared; two char pointers in EXPECT_EQ
        // would compare addresses.
        EXPECT_EQ(names[i], (d.*ops.name)(i));
        EXPECT_EQ((d.*ops.code)(i), i);
        EXPECT_EQ(codes[i], i);
        EXPECT_EQ((d.*ops.indexOfCode)(i), i);
        EXPECT_EQ(names[i], (d.*ops.nameOfCode)(i));
    }
    // A code outside the list: the count as its position, no name; positions outside: neutral.
    for (int bad : {-1, n, n + 7}) {
        EXPECT_EQ((d.*ops.indexOfCode)(bad), n);
        EXPECT_EQ((d.*ops.nameOfCode)(bad), nullptr);
        EXPECT_EQ((d.*ops.name)(bad), nullptr);
        EXPECT_EQ((d.*ops.code)(bad), 0);
    }
}

// The first test picks rows by number, so their order must stay ranges, filters, option 1, option
// 2, option 3.
const ListOps kListOps[] = {
    {"ranges", &CModuleDesc::GetRangeCount, &CModuleDesc::GetRangeName, &CModuleDesc::GetRangeCode,
     &CModuleDesc::GetRangeIndexOfCode, &CModuleDesc::GetRangeNameOfCode, &CModuleDesc::GetRangeCodeTable},
    {"filters", &CModuleDesc::GetFilterCount, &CModuleDesc::GetFilterName, &CModuleDesc::GetFilterCode,
     &CModuleDesc::GetFilterIndexOfCode, &CModuleDesc::GetFilterNameOfCode, &CModuleDesc::GetFilterCodeTable},
    {"option 1", &CModuleDesc::GetOption1Count, &CModuleDesc::GetOption1Name, &CModuleDesc::GetOption1Code,
     &CModuleDesc::GetOption1IndexOfCode, &CModuleDesc::GetOption1NameOfCode,
     &CModuleDesc::GetOption1CodeTable},
    {"option 2", &CModuleDesc::GetOption2Count, &CModuleDesc::GetOption2Name, &CModuleDesc::GetOption2Code,
     &CModuleDesc::GetOption2IndexOfCode, &CModuleDesc::GetOption2NameOfCode,
     &CModuleDesc::GetOption2CodeTable},
    {"option 3", &CModuleDesc::GetOption3Count, &CModuleDesc::GetOption3Name, &CModuleDesc::GetOption3Code,
     &CModuleDesc::GetOption3IndexOfCode, &CModuleDesc::GetOption3NameOfCode,
     &CModuleDesc::GetOption3CodeTable},
};

TEST(ModuleDesc, EveryTypeAgainstItsTables) {
    for (const Type& t : Catalogue()) {
        SCOPED_TRACE(t.code);
        auto d = CreateModuleDesc(t.code);
        ASSERT_NE(d, nullptr);
        EXPECT_STREQ(d->GetDisplayName(), t.display);
        EXPECT_STREQ(d->GetShortName(), t.shortName);
        EXPECT_STREQ(d->GetUnitText(), t.unit);

        Names rangeNames;
        for (const Range& r : t.ranges) rangeNames.push_back(r.name);
        CheckList(*d, kListOps[0], rangeNames);
        CheckList(*d, kListOps[1], t.filters);
        CheckList(*d, kListOps[2], t.option1);
        CheckList(*d, kListOps[3], t.option2);
        CheckList(*d, kListOps[4], t.option3);

        // Does nothing for types without ranges; their limits are checked in the named cases
        // further down.
        for (std::size_t i = 0; i < t.ranges.size(); ++i) {
            SCOPED_TRACE(t.ranges[i].name);
            const int index = static_cast<int>(i);
            // Tolerates a few units in the last place, as the expected scale may be computed as a
            // quotient while the descriptor's may come from elsewhere.
            EXPECT_DOUBLE_EQ(d->GetRangeLower(index), t.ranges[i].lower);
            EXPECT_DOUBLE_EQ(d->GetRangeUpper(index), t.ranges[i].upper);
            EXPECT_DOUBLE_EQ(d->GetRangeValuePerCount(index), t.ranges[i].perCount);
            EXPECT_DOUBLE_EQ(d->GetRangeOffset(index), t.ranges[i].offset);
        }
        EXPECT_EQ(d->GetSensitivityMin(), t.sensitivityMin);
        EXPECT_EQ(d->GetSensitivityMax(), t.sensitivityMax);
    }
}

// An unlisted code still yields an object, not null, so callers can query it. Its names are null,
// its lists empty and its value per count 1.0 instead of 0.
TEST(ModuleDesc, UnlistedTypeCodesGetTheEmptyBase) {
    for (int code : {0, 2, 4, 8, 16, 17, 18, 21, -1, 1000}) {
        SCOPED_TRACE(code);
        auto d = CreateModuleDesc(code);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetDisplayName(), nullptr);
        EXPECT_EQ(d->GetShortName(), nullptr);
        EXPECT_EQ(d->GetUnitText(), nullptr);
        for (const ListOps& ops : kListOps) CheckList(*d, ops, {});
        EXPECT_EQ(d->GetRangeLower(0), 0.0);
        EXPECT_EQ(d->GetRangeUpper(0), 0.0);
        EXPECT_EQ(d->GetRangeValuePerCount(0), 1.0);
        EXPECT_EQ(d->GetRangeOffset(0), 0.0);
        EXPECT_EQ(d->GetSensitivityMin(), 0.0);
        EXPECT_EQ(d->GetSensitivityMax(), 0.0);
    }
}

TEST(ModuleDesc, NamedCasesAndPositionsOutsideTheRanges) {
    auto dc = CreateModuleDesc(kGxModuleDc);
    // Looks like a successful lookup but is the not-found result: the list has six ranges, codes 0
    // to 5, and the count 6 is returned. The null name on the next line tells the two apart.
    EXPECT_EQ(dc->GetRangeIndexOfCode(6), 6);
    EXPECT_EQ(dc->GetRangeNameOfCode(6), nullptr);
    for (int bad : {-1, 6, 1 << 30}) {
        EXPECT_EQ(dc->GetRangeLower(bad), 0.0);
        EXPECT_EQ(dc->GetRangeUpper(bad), 0.0);
        EXPECT_EQ(dc->GetRangeValuePerCount(bad), 1.0);
        EXPECT_EQ(dc->GetRangeOffset(bad), 0.0);
    }

    auto ao = CreateModuleDesc(kGxModuleAo);
    EXPECT_STREQ(ao->GetRangeName(0), "1.0V");
    EXPECT_EQ(ao->GetRangeLower(0), -1.0);
    EXPECT_STREQ(ao->GetRangeName(40), "5.0V");
    EXPECT_STREQ(ao->GetOption3Name(0), "-5.0V");
    EXPECT_STREQ(ao->GetOption3Name(50), "0V");
    EXPECT_STREQ(ao->GetOption3Name(51), "0.1V");
    EXPECT_STREQ(ao->GetOption3Name(100), "5.0V");
    EXPECT_EQ(ao->GetOption3IndexOfCode(100), 100);
    // Code 100 above is the last real entry, while 101 is not found and returns the count, which
    // happens to be the same number.
    EXPECT_EQ(ao->GetOption3IndexOfCode(101), 101);

    EXPECT_EQ(CreateModuleDesc(kGxModulePc)->GetRangeValuePerCount(1), 2.0);
    auto k = CreateModuleDesc(kGxModuleTck);
    EXPECT_STREQ(k->GetRangeName(2), "1200deg");
    EXPECT_EQ(k->GetRangeUpper(2), 600.0);

    // Digital I/O has no ranges yet reads 0 to 1 at any position; CAN reads 0 to 0.
    auto dio = CreateModuleDesc(kGxModuleDio);
    for (int i : {-1, 0, 5}) {
        EXPECT_EQ(dio->GetRangeLower(i), 0.0);
        EXPECT_EQ(dio->GetRangeUpper(i), 1.0);
        EXPECT_EQ(dio->GetRangeValuePerCount(i), 1.0);
    }
    auto can = CreateModuleDesc(kGxModuleCan);
    EXPECT_EQ(can->GetRangeUpper(0), 0.0);
    EXPECT_EQ(can->GetRangeValuePerCount(0), 1.0);

    // This list adds "5kHz" and "10kHz" to the sixteen of kFilters16, which shifts later codes: 15
    // means "80kHz" for kGxModulePa but "20kHz" here.
    EXPECT_EQ(CreateModuleDesc(kGxModulePat)->GetFilterCount(), 18);
    auto pa = CreateModuleDesc(kGxModulePa);
    EXPECT_EQ(pa->GetFilterCount(), 16);
    EXPECT_EQ(pa->GetFilterCode(15), 15);
    EXPECT_EQ(pa->GetFilterIndexOfCode(15), 15);
}

}  // namespace

namespace {

// Comparing string literals shows only that both sides hold the same bytes, whatever their
// encoding. Spelling the bytes out in hex fixes the encoding itself.
TEST(ModuleDesc, DisplayNamesAreCp932) {
    std::string hex;
    // The descriptor is not kept, so the loop relies on the name staying valid without it. Bytes
    // are read as unsigned because a negative char would be widened to something like ffffff81,
    // and the three-byte buffer would keep only "ff".
    for (const unsigned char* p =
             reinterpret_cast<const unsigned char*>(CreateModuleDesc(kGxModuleDc)->GetDisplayName());
         *p; ++p) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", *p);
        hex += two;
    }
    EXPECT_EQ(hex, "44452d524944412081694443834183938376816a");  // full-width parentheses
}

}  // namespace
