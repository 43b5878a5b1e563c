/*
 * Turns the analysis settings and the channel's data into the short texts of the information
 * boxes. Each text is built on its own from the arguments, with a fallback for codes out of range.
 */
#include "graph/spectrum/spectrum_info_texts.h"

#include "data/util/channel_id.h"
#include "data/util/number_text.h"
#include "data/util/text_fit.h"
#include "graph/core/fft_window_names.h"
#include "graph/core/number_format.h"
#include "manager/data_manager.h"

void SpectrumInfoTexts(const SpectrumGraphSettings& s, const ChanInfo& info, const DataChannel* channel,
                       bool monitoring, int acCut, std::string texts[6]) {
    char id[16] = {};
    texts[0] = std::string(FormatChannelName(id, s.analysis.channel)) + " " + info.name;
    if (!monitoring && s.acOff == 0) {
        // The cut comes before the mark is added, so a long name loses its own end and not the
        // mark.
        TruncateDbcs(texts[0], acCut);
        texts[0] += "(AC";
    }
    texts[1] = info.unit;
    char rate[32] = {};
    texts[2] = channel ? FormatFrequencyText(rate, channel->samplingRate, 1, 1) : "";
    texts[3] = FormatText("1/%d", static_cast<int>(s.analysis.lines));
    texts[4] = FftWindowShortName(s.analysis.window, static_cast<double>(s.analysis.windowParam));
    static const char* const kUnits[] = {"PWR", "0-P", "rms", "P-P", "dB", "PWRrms"};
    const int unit = s.analysis.unit;
    // An unknown unit reads PWR, which agrees with ConvertPowerValue: it leaves the power
    // unconverted for such a unit.
    texts[5] = unit >= 0 && unit <= 5 ? kUnits[unit] : "PWR";
    if (unit == 4 && s.analysis.weighting == 1) texts[5] += "(A)";
    if (unit == 4 && s.analysis.weighting == 2) texts[5] += "(C)";
}

const char* AveragingModeText(int mode) {
    static const char* const kAveraging[] = {"Avg.PH", "Avg.SUM", "Avg.EXP"};
    return mode >= 0 && mode <= 2 ? kAveraging[mode] : "Avg.OFF";
}
