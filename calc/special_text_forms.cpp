/*
 * Translates the parameter records of the special functions to and from the text fields of a
 * calculation line. Formatting chains calls on a Writer, which joins the fields with commas and
 * finally fills the line; parsing builds a Reader, which splits the formula and hands the fields
 * out in turn. Both sides share the word tables, in which a word's position is its code. Each pair
 * of format and parse functions must name the same fields in the same order, since the text
 * carries no field names.
 */
#include "calc/special_text_forms.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calc/line_text.h"
#include "calc/token_split.h"
#include "data/util/channel_id.h"

namespace {

// A table of the words for one parameter, indexed by code. The count is given by hand and must
// match the array, as it bounds the lookup in both directions.
struct WordTable {
    const char* const* words;
    int count;
    const char* fallback;  // written for a code without a word
};

// The position is the filterType code, so "Butterworth Lowpass" is 3. New words belong at the end:
// moving one would change the meaning of stored codes, and renaming one would keep old texts from
// matching.
const char* const kFilterWords[] = {"FIR Lowpass", "FIR Highpass", "FIR Bandpass", "Butterworth Lowpass",
                                    "Butterworth Highpass"};
const char* const kDiffWords[] = {"Differential"};
const char* const kIntegralWords[] = {"Trapezoidal rule"};
const char* const kPhaseWords[] = {"Phase"};
const char* const kEnvelopeWords[] = {"Time", "Sample", "Channel"};
const char* const kRpmWords[] = {"Rpm", "Hz"};
const char* const kTimeAvgWords[] = {"Move", "Exponential"};

constexpr WordTable kFilterTable{kFilterWords, 5, ""};
constexpr WordTable kDiffTable{kDiffWords, 1, ""};
constexpr WordTable kIntegralTable{kIntegralWords, 1, ""};
constexpr WordTable kPhaseTable{kPhaseWords, 1, ""};
constexpr WordTable kEnvelopeTable{kEnvelopeWords, 3, ""};
// Any code other than 0 or 1 is written as "Rpm", which reads back as mode 0.
constexpr WordTable kRpmTable{kRpmWords, 2, "Rpm"};
constexpr WordTable kTimeAvgTable{kTimeAvgWords, 2, "Move"};

// The parameter text, field by field.
class Writer {
public:
    // The range check covers negative codes too, so an unknown code never indexes past the words.
    Writer& Word(const WordTable& table, int code) {
        return Add(code >= 0 && code < table.count ? table.words[code] : table.fallback);
    }
    Writer& Channel(std::int32_t id) {
        char name[16];
        return Add(FormatChannelName(name, id));
    }
    Writer& Int(std::int32_t value) { return Add(std::to_string(value)); }
    // "%g" keeps six significant digits: 1234567 is written as 1.23457e+06 and reads back as
    // 1234570.
    Writer& Real(double value) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", value);
        return Add(text);
    }
    // Result channel, function name, the text and the three line texts.
    void Into(ArithmeticInfo& line, std::int32_t result, const char* function,
              const CalcLineTexts& texts) const {
        // Each field is cut to its size and its remainder zeroed, so nothing of the line's former
        // texts survives.
        char name[16];
        SetFieldText(line.result, FormatChannelName(name, result));
        SetFieldText(line.assignOp, function);
        SetFieldText(line.formula, text_.c_str());
        SetFieldText(line.name, texts.name);
        SetFieldText(line.unit, texts.unit);
        SetFieldText(line.remarks, texts.remarks);
    }

private:
    Writer& Add(const std::string& field) {
        if (!first_) text_ += ',';
        first_ = false;
        text_ += field;
        return *this;
    }
    std::string text_;
    // Goes false with the first field, even an empty one; from then on a comma precedes each
    // addition.
    bool first_ = true;
};

// The fields of a parameter text in order; every reader returns false once they run out, and
// the fields it did not reach keep their values.
class Reader {
public:
    // Result channel and line texts come from fields of their own, so they are overwritten even
    // when the formula is empty; the caller's presets for them do not survive.
    Reader(const ArithmeticInfo& line, std::int32_t& result, CalcLineTexts& texts)
        : fields_(SplitTokens(FieldText(line.formula), ",")) {
        result = ParseChannelName(FieldText(line.result));
        SetFieldText(texts.name, FieldText(line.name).c_str());
        SetFieldText(texts.unit, FieldText(line.unit).c_str());
        SetFieldText(texts.remarks, FieldText(line.remarks).c_str());
    }
    // Matches whole words, case included. An unknown word still uses up its field and returns
    // true, so the code keeps its preset and the following fields stay in step.
    bool Word(const WordTable& table, std::int32_t& code) {
        if (!More()) return false;
        const std::string& field = fields_[next_++];
        for (int i = 0; i < table.count; ++i)
            if (field == table.words[i]) code = i;
        return true;
    }
    bool Channel(std::int32_t& id) {
        if (!More()) return false;
        id = ParseChannelName(fields_[next_++]);
        return true;
    }
    bool Int(std::int32_t& value) {
        if (!More()) return false;
        // Text without a number gives 0. The clamp matters where long is wider than 32 bits:
        // 3000000000 becomes 2147483647 instead of wrapping.
        const long v = std::strtol(fields_[next_++].c_str(), nullptr, 10);
        value = static_cast<std::int32_t>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
        return true;
    }
    bool Real(double& value) {
        if (!More()) return false;
        value = std::strtod(fields_[next_++].c_str(), nullptr);
        return true;
    }
    // Reads through the double version and assigns only on success, so a missing field leaves the
    // preset alone.
    bool Real(float& value) {
        double v;
        if (!Real(v)) return false;
        value = static_cast<float>(v);
        return true;
    }

private:
    bool More() const { return next_ < fields_.size(); }
    std::vector<std::string> fields_;
    std::size_t next_ = 0;
};

}  // namespace

// The low cut-off goes before the high one, the reverse of their order in the record;
// ParseFilterDef reads them the same way.
void FormatFilterDef(const FilterParams& p, ArithmeticInfo& line) {
    Writer()
        .Word(kFilterTable, p.filterType)
        .Channel(p.source)
        .Int(p.normalized)
        .Real(p.lowCutoff)
        .Real(p.highCutoff)
        .Int(p.order)
        .Int(p.reverse)
        .Into(line, p.result, kFuncFilter, p.texts);
}

// With source ch1 and seconds as the unit the formula is "Differential,ch1,2".
void FormatDiffDef(const DiffParams& p, ArithmeticInfo& line) {
    Writer()
        .Word(kDiffTable, p.method)
        .Channel(p.source)
        .Int(p.timeUnit)
        .Into(line, p.result, kFuncDiff, p.texts);
}

// An initial value of 0.5 on ch1 in samples gives "Trapezoidal rule,ch1,0.5,0".
void FormatIntegralDef(const IntegralParams& p, ArithmeticInfo& line) {
    Writer()
        .Word(kIntegralTable, p.method)
        .Channel(p.source)
        .Real(p.initialValue)
        .Int(p.timeUnit)
        .Into(line, p.result, kFuncIntegral, p.texts);
}

// Two channels are written here: the signal second and the pulse channel fourth, after the
// correction angle.
void FormatPhaseDef(const PhaseParams& p, ArithmeticInfo& line) {
    Writer()
        .Word(kPhaseTable, p.method)
        .Channel(p.source)
        .Int(p.correctionAngle)
        .Channel(p.pulseChannel)
        .Int(p.bit)
        .Real(p.threshold)
        .Int(p.edge)
        .Real(p.pulsesPerRev)
        .Into(line, p.result, kFuncPhase, p.texts);
}

// The reference channel is written in every mode, even when the width is not taken from a channel,
// so the later fields keep their places.
void FormatEnvelopeDef(const EnvelopeParams& p, ArithmeticInfo& line) {
    Writer()
        .Word(kEnvelopeTable, p.mode)
        .Channel(p.source)
        .Channel(p.reference)
        .Real(p.width)
        .Int(p.direction)
        .Into(line, p.result, kFuncEnvelope, p.texts);
}

void FormatRpmDef(const RpmParams& p, ArithmeticInfo& line) {
    Writer()
        .Word(kRpmTable, p.mode)
        .Channel(p.source)
        .Real(p.threshold)
        .Int(p.edge)
        .Real(p.pulsesPerRev)
        .Into(line, p.result, kFuncCvtRpm, p.texts);
}

// The defaults with source ch1 give "Move,ch1,3,0".
void FormatTimeAvgDef(const TimeAvgParams& p, ArithmeticInfo& line) {
    Writer()
        .Word(kTimeAvgTable, p.mode)
        .Channel(p.source)
        .Real(p.length)
        .Int(p.timeUnit)
        .Into(line, p.result, kFuncTimeAvg, p.texts);
}

// This form has no leading word; the source channel comes first, as in "ch1,1000".
void FormatResFreqDef(const ResFreqParams& p, ArithmeticInfo& line) {
    Writer().Channel(p.source).Int(p.rate).Into(line, p.result, kFuncResFreq, p.texts);
}

void ParseFilterDef(const ArithmeticInfo& line, FilterParams& p) {
    Reader r(line, p.result, p.texts);
    // The && chain fixes the reading order and stops at the first missing field, so the fields
    // after it keep their presets.
    const bool complete = r.Word(kFilterTable, p.filterType) && r.Channel(p.source) && r.Int(p.normalized) &&
                          r.Real(p.lowCutoff) && r.Real(p.highCutoff) && r.Int(p.order) && r.Int(p.reverse);
    // Without its seventh field a line filters forward.
    if (!complete) p.reverse = 0;
}

// "Differential,ch1" sets method and source and leaves timeUnit as the caller preset it; the
// chain's result is dropped because a short text is accepted.
void ParseDiffDef(const ArithmeticInfo& line, DiffParams& p) {
    Reader r(line, p.result, p.texts);
    (void)(r.Word(kDiffTable, p.method) && r.Channel(p.source) && r.Int(p.timeUnit));
}

void ParseIntegralDef(const ArithmeticInfo& line, IntegralParams& p) {
    Reader r(line, p.result, p.texts);
    (void)(r.Word(kIntegralTable, p.method) && r.Channel(p.source) && r.Real(p.initialValue) &&
           r.Int(p.timeUnit));
}

// A text that ends after the pulse channel leaves bit, threshold, edge and pulsesPerRev at their
// presets.
void ParsePhaseDef(const ArithmeticInfo& line, PhaseParams& p) {
    Reader r(line, p.result, p.texts);
    (void)(r.Word(kPhaseTable, p.method) && r.Channel(p.source) && r.Int(p.correctionAngle) &&
           r.Channel(p.pulseChannel) && r.Int(p.bit) && r.Real(p.threshold) && r.Int(p.edge) &&
           r.Real(p.pulsesPerRev));
}

void ParseEnvelopeDef(const ArithmeticInfo& line, EnvelopeParams& p) {
    Reader r(line, p.result, p.texts);
    (void)(r.Word(kEnvelopeTable, p.mode) && r.Channel(p.source) && r.Channel(p.reference) &&
           r.Real(p.width) && r.Int(p.direction));
}

// Starts with the mode word, so "Hz,ch1,2.5" sets mode 1, the source and the threshold, and leaves
// edge and pulsesPerRev alone.
void ParseRpmDef(const ArithmeticInfo& line, RpmParams& p) {
    Reader r(line, p.result, p.texts);
    (void)(r.Word(kRpmTable, p.mode) && r.Channel(p.source) && r.Real(p.threshold) && r.Int(p.edge) &&
           r.Real(p.pulsesPerRev));
}

void ParseTimeAvgDef(const ArithmeticInfo& line, TimeAvgParams& p) {
    Reader r(line, p.result, p.texts);
    (void)(r.Word(kTimeAvgTable, p.mode) && r.Channel(p.source) && r.Real(p.length) && r.Int(p.timeUnit));
}

// With no word to read first, "ch1" alone sets the source and keeps the preset rate.
void ParseResFreqDef(const ArithmeticInfo& line, ResFreqParams& p) {
    Reader r(line, p.result, p.texts);
    (void)(r.Channel(p.source) && r.Int(p.rate));
}
