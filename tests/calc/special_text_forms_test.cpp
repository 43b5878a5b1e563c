/*
 * Checks the conversion between the parameter records of the special functions and the text fields
 * of a calculation line. RoundTrip formats a record, compares operator and formula text, and
 * parses the line into a fresh record whose remaining fields the caller inspects. The other tests
 * format default records and parse texts that are short, shifted or wrongly cased. Those depend on
 * what the target record held beforehand, because some fields keep their preset when the text
 * gives nothing usable.
 */
#include "calc/special_text_forms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/util/channel_id.h"

namespace {

std::int32_t Ch(int n) {
    return MakeChannelId(kChanKindMeasured, static_cast<std::uint32_t>(n));
}
std::int32_t Vc(int n) {
    return MakeChannelId(kChanKindVirtual, static_cast<std::uint32_t>(n));
}

// Leaves assignOp as the record starts it, so the parsers called with this line have to work from
// the result, the formula and the texts alone.
ArithmeticInfo WithFormula(const char* formula, const char* result = "vc3") {
    ArithmeticInfo line;
    std::strcpy(line.result, result);
    std::strcpy(line.formula, formula);
    std::strcpy(line.name, "名前");
    std::strcpy(line.unit, "m/s");
    std::strcpy(line.remarks, "note");
    return line;
}

template <class P>
void SetTexts(P& p) {
    std::strcpy(p.texts.name, "名前");
    std::strcpy(p.texts.unit, "m/s");
    std::strcpy(p.texts.remarks, "note");
}

// Formats the record, checks the line's texts, parses it into a default record and hands that
// back for comparison.
template <class P>
P RoundTrip(P p, void (*format)(const P&, ArithmeticInfo&), void (*parse)(const ArithmeticInfo&, P&),
            const char* op, const char* formula) {
    SetTexts(p);
    ArithmeticInfo line;
    format(p, line);
    EXPECT_STREQ(line.assignOp, op);
    EXPECT_STREQ(line.formula, formula);
    EXPECT_STREQ(line.name, "名前");
    EXPECT_STREQ(line.remarks, "note");
    P back;
    parse(line, back);
    EXPECT_STREQ(back.texts.unit, "m/s");
    EXPECT_EQ(back.result, p.result);
    EXPECT_EQ(back.source, p.source);
    return back;
}

TEST(SpecialTextForms, EveryFunctionRoundTrips) {
    FilterParams f;
    f.result = Vc(3);
    f.source = Ch(2);
    f.filterType = 3;
    f.lowCutoff = 5.0f;
    f.highCutoff = 250.5f;
    // The formula lists type word, source, normalized flag, low cutoff, high cutoff, order and
    // reverse flag. The two flags are not set here, so both zeros in the expected text come from
    // the defaults.
    f.order = 4;
    FilterParams fb =
        RoundTrip(f, FormatFilterDef, ParseFilterDef, "FILTER", "Butterworth Lowpass,ch2,0,5,250.5,4,0");
    EXPECT_EQ(fb.filterType, 3);
    EXPECT_EQ(fb.highCutoff, 250.5f);
    EXPECT_EQ(fb.order, 4);

    DiffParams d;
    d.result = Vc(1);
    d.source = Ch(1);
    d.timeUnit = 2;
    EXPECT_EQ(RoundTrip(d, FormatDiffDef, ParseDiffDef, "DIFF", "Differential,ch1,2").timeUnit, 2);

    IntegralParams in;
    in.result = Vc(1);
    in.source = Vc(4);
    in.initialValue = 1234.5678f;  // six significant digits
    in.timeUnit = 3;
    IntegralParams inb =
        RoundTrip(in, FormatIntegralDef, ParseIntegralDef, "INTEGRAL", "Trapezoidal rule,vc4,1234.57,3");
    // The formula text is the sole carrier of the value, so the digits dropped in "1234.57" are
    // gone and the comparison is with the rounded number, not with the input.
    EXPECT_EQ(inb.initialValue, 1234.57f);
    EXPECT_EQ(inb.timeUnit, 3);

    PhaseParams ph;
    ph.result = Vc(2);
    ph.source = Ch(1);
    ph.correctionAngle = -90;
    ph.pulseChannel = Ch(2);
    ph.bit = 3;
    ph.threshold = 0.25;
    ph.edge = 4;
    ph.pulsesPerRev = 60;
    PhaseParams phb = RoundTrip(ph, FormatPhaseDef, ParsePhaseDef, "PHASE", "Phase,ch1,-90,ch2,3,0.25,4,60");
    EXPECT_EQ(phb.correctionAngle, -90);
    EXPECT_EQ(phb.pulseChannel, Ch(2));
    EXPECT_EQ(phb.bit, 3);
    EXPECT_EQ(phb.threshold, 0.25);
    EXPECT_EQ(phb.edge, 4);
    EXPECT_EQ(phb.pulsesPerRev, 60.0);

    EnvelopeParams e;
    e.result = Vc(5);
    e.source = Ch(1);
    e.mode = 2;
    e.reference = Vc(2);
    EnvelopeParams eb = RoundTrip(e, FormatEnvelopeDef, ParseEnvelopeDef, "ENVELOPE", "Channel,ch1,vc2,10,1");
    EXPECT_EQ(eb.mode, 2);
    EXPECT_EQ(eb.reference, Vc(2));
    e.mode = 0;
    // No reference channel is -1 in the record and "Non" in the text, and the word has to read
    // back as -1.
    e.reference = -1;
    e.width = 2.5;
    e.direction = 0;
    eb = RoundTrip(e, FormatEnvelopeDef, ParseEnvelopeDef, "ENVELOPE", "Time,ch1,Non,2.5,0");
    EXPECT_EQ(eb.reference, -1);
    EXPECT_EQ(eb.direction, 0);

    RpmParams r;
    r.result = Vc(1);
    r.source = Ch(3);
    // The fallback word belongs to mode 0, so the round trip does not return the 9 but 0.
    r.mode = 9;  // no word: written as "Rpm"
    r.threshold = 1.5;
    r.edge = 1;
    r.pulsesPerRev = 2;
    RpmParams rb = RoundTrip(r, FormatRpmDef, ParseRpmDef, "CVT_RPM", "Rpm,ch3,1.5,1,2");
    EXPECT_EQ(rb.mode, 0);
    EXPECT_EQ(rb.threshold, 1.5);
    EXPECT_EQ(rb.edge, 1);

    TimeAvgParams t;
    t.result = Vc(1);
    t.source = Ch(1);
    t.mode = 1;
    t.length = 0.125;
    t.timeUnit = 1;
    TimeAvgParams tb = RoundTrip(t, FormatTimeAvgDef, ParseTimeAvgDef, "TIME_AVG", "Exponential,ch1,0.125,1");
    EXPECT_EQ(tb.mode, 1);
    EXPECT_EQ(tb.length, 0.125);

    ResFreqParams s;
    s.result = Vc(1);
    s.source = Ch(1);
    // This formula has no leading word: the source channel comes first, followed by the rate.
    s.rate = 500;
    EXPECT_EQ(RoundTrip(s, FormatResFreqDef, ParseResFreqDef, "RES_FREQ", "ch1,500").rate, 500);
}

TEST(SpecialTextForms, DefaultsGiveTheirTexts) {
    ArithmeticInfo line;
    // One line is reused for all the records, so each format call has to overwrite the formula
    // left by the call before. The source is set because a default record has none to write.
    auto text = [&line](auto p, auto format) {
        p.source = MakeChannelId(0, 1);
        format(p, line);
        return std::string(line.formula);
    };
    EXPECT_EQ(text(FilterParams{}, FormatFilterDef), "FIR Lowpass,ch1,0,10,100,3,0");
    EXPECT_EQ(text(DiffParams{}, FormatDiffDef), "Differential,ch1,0");
    EXPECT_EQ(text(IntegralParams{}, FormatIntegralDef), "Trapezoidal rule,ch1,0,0");
    PhaseParams phase;
    phase.pulseChannel = MakeChannelId(0, 2);
    EXPECT_EQ(text(phase, FormatPhaseDef), "Phase,ch1,0,ch2,0,0,0,1");
    EXPECT_EQ(text(EnvelopeParams{}, FormatEnvelopeDef), "Time,ch1,Non,10,1");
    EXPECT_EQ(text(RpmParams{}, FormatRpmDef), "Rpm,ch1,0,0,1");
    EXPECT_EQ(text(TimeAvgParams{}, FormatTimeAvgDef), "Move,ch1,3,0");
    EXPECT_EQ(text(ResFreqParams{}, FormatResFreqDef), "ch1,1000");
    // Holds what the last format call wrote: a record whose result channel was not set gives
    // "Non".
    EXPECT_STREQ(line.result, "Non");
}

TEST(SpecialTextForms, ShortOrShiftedTextsKeepThePresetFields) {
    FilterParams f;
    // Preset to 1 so that the reset is visible. A missing reverse field is taken as 0, unlike the
    // missing time unit below, which keeps its preset.
    f.reverse = 1;
    ParseFilterDef(WithFormula("FIR Highpass,ch1,1,2,3,5"), f);
    EXPECT_EQ(f.filterType, 1);
    EXPECT_EQ(f.order, 5);
    EXPECT_EQ(f.reverse, 0);  // no seventh field: forward

    DiffParams d;
    d.timeUnit = 4;
    ParseDiffDef(WithFormula("Differential,ch4"), d);
    EXPECT_EQ(d.source, Ch(4));
    EXPECT_EQ(d.timeUnit, 4);

    // A type code without a word leaves the first field empty; reading it back shifts the
    // fields one place forward.
    f = FilterParams{};
    // Seven stands for a code outside the word list. The text then starts with a comma, and the
    // parser skips the empty field as if it were not there.
    f.filterType = 7;
    f.source = Ch(2);
    ArithmeticInfo line;
    FormatFilterDef(f, line);
    EXPECT_STREQ(line.formula, ",ch2,0,10,100,3,0");
    FilterParams back;
    back.filterType = 2;
    ParseFilterDef(line, back);
    // After the shift "ch2" is taken as the type, "0" as the source, 10 as the normalized flag,
    // 100 and 3 as the cutoffs and 0 as the order. Nothing is left for the reverse flag, which
    // becomes 0.
    EXPECT_EQ(back.filterType, 2);  // "ch2" is no word
    EXPECT_EQ(back.source, -1);     // "0" is no channel
    EXPECT_EQ(back.normalized, 10);
    EXPECT_EQ(back.lowCutoff, 100.0f);
    EXPECT_EQ(back.highCutoff, 3.0f);
    EXPECT_EQ(back.order, 0);
    EXPECT_EQ(back.reverse, 0);

    f = FilterParams{};
    ParseFilterDef(WithFormula("fir lowpass,ch1"), f);
    EXPECT_EQ(f.filterType, 0);
    // Repeated from 4 because the first run proves little: "FIR Lowpass" is code 0, so a match and
    // an untouched field would look the same there.
    f.filterType = 4;
    ParseFilterDef(WithFormula("fir lowpass,ch1"), f);
    EXPECT_EQ(f.filterType, 4);  // the words are case-sensitive
    // An unknown type word does not stop the parse; result and texts are still taken from the
    // line.
    EXPECT_EQ(f.result, Vc(3));
    EXPECT_STREQ(f.texts.name, "名前");
}

}  // namespace
