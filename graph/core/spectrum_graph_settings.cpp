/*
 * Loads, saves and presets the packed settings record of the spectrum graphs. Loading picks the
 * stored layout from the version text, converts an old layout through a temporary buffer, and then
 * walks a ladder of version limits that switches off options the older versions did not have. The
 * preset functions fill single pieces of a record and count on SetSpectrumGraphDefaults having
 * zeroed it first. The axis helpers derive and check the values that drawing divides by.
 */
#include "graph/core/spectrum_graph_settings.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "data/condition/settings_converters.h"
#include "data/files/record_io.h"
#include "data/files/version_text.h"
#include "dsp/fft_transform.h"

// The converters write the record through a void pointer, so nothing else at compile time would
// notice a size that differs.
static_assert(kFftSettingsSize == sizeof(SpectrumGraphSettings));

namespace {

int ReadConverted(plat::File* file, std::size_t size, void (*upgrade)(void*, const void*),
                  SpectrumGraphSettings* settings) {
    std::vector<unsigned char> old(size);
    // The conversion runs only on a complete block; after a short read the target is not touched
    // here.
    if (ReadBlock(old.data(), static_cast<std::int64_t>(size), file) != 0) return -1;
    upgrade(settings, old.data());
    return 0;
}

}  // namespace

int LoadSpectrumGraphSettings(plat::File* file, const char* version, SpectrumGraphSettings* settings) {
    if (!file || !version || !settings) return -1;
    int result;
    if (IsBetaVersion(version) || VersionUpTo(version, "1.00i")) {
        result = ReadConverted(file, kFftSettings870Size, UpgradeFftSettingsFrom870, settings);
    } else if (CompareVersionText(version, "1.00j") == 0) {
        result = ReadConverted(file, kFftSettings1525Size, UpgradeFftSettingsFrom1525, settings);
    } else {
        result = ReadBlock(settings, sizeof *settings, file);
    }
    // The limits are cumulative, so an older text passes more of them: "1.01e" skips this block
    // but takes all the later ones, while "1.00j" takes every one. They run whatever the read
    // returned, so the caller has to go by the result.
    if (VersionUpTo(version, "1.01d")) {
        settings->acOff = 1;
        settings->inputAcOff = 1;
        settings->fast3dOff = 1;
        settings->thinRatio = 2;
    }
    if (VersionUpTo(version, "1.01g")) settings->trackingSyncOff = 1;
    // Without this an old FFT-2D record would have its saved axis limits replaced at the next
    // settings-applied notice.
    if (VersionUpTo(version, "1.01r")) settings->autoScaleOff = 1;
    if (VersionUpTo(version, "1.02g")) settings->cursorSyncOff = 1;
    if (VersionUpTo(version, "1.07w")) {
        settings->peakDetectOff = 1;
        settings->peakDetectMode = 0;
    }
    return result;
}

int SaveSpectrumGraphSettings(plat::File* file, const SpectrumGraphSettings& settings) {
    return WriteBlock(&settings, sizeof settings, file);
}

void SetSpectrumAxis(SpectrumAxis& axis, double position, double end, double perDiv) {
    axis.scale = 0;
    axis.position = position;
    axis.end = end;
    axis.perDiv = perDiv;
    axis.divisions = 10;
}

void SetSettingsLine(SettingsLine& line, std::int32_t hidden, std::uint32_t colour, std::int32_t width,
                     std::int32_t crossOff, const char* label) {
    line.hidden = hidden;
    // At most 30 bytes are copied and the last byte is not written, so a long label is terminated
    // only by the zero already in the record.
    std::strncpy(line.label, label, sizeof line.label - 1);
    line.colour = colour;
    line.style = 0;
    line.width = width;
    line.position = 0.0;
    line.crossOff = crossOff;
}

void SetSpectrumAveraging(SpectrumAveraging& averaging) {
    averaging.off = 1;
    averaging.direction = 0;
    averaging.mode = 0;
    averaging.count = 2;
    averaging.overlap = 10;
    averaging.frameCount = 0;
}

void SetSpectrumGraphDefaults(SpectrumGraphSettings& s) {
    // Zero means "on" for the off flags, so the options to be off need their explicit 1 below. The
    // zeroed time axis is not drawable until the graph kind sets it.
    std::memset(&s, 0, sizeof s);
    SetSpectrumAxis(s.freqAxis, 0.0, 1000.0, 100.0);
    SetSpectrumAxis(s.ampAxis, 0.0, 0.1, 0.01);
    s.contourSyncOff = 1;
    s.gridBehind = 1;
    // A COLORREF has red in its low byte: this marker is red and the range marker below, 0xFF0000,
    // is blue.
    SetSettingsLine(s.frameMarker, 0, 0x0000FF, 2, 1, "FFT frame");
    s.reserved986 = 1;
    s.analysis.lines = 400;
    s.analysis.window = kFftWindowHanning;
    s.analysis.windowParam = 100.0f;
    SetSpectrumAveraging(s.liveAveraging);
    SetSpectrumAveraging(s.rangeAveraging);
    SetSettingsLine(s.rangeMarker, 0, 0xFF0000, 2, 1, "Range");
    s.acOff = 1;
    s.inputAcOff = 1;
    s.fast3dOff = 1;
    s.thinRatio = 2;
    s.cursorSyncOff = 1;
    s.peakDetectOff = 1;
}

bool SpectrumAxisDrawable(const SpectrumAxis& axis) {
    const double perDiv = axis.perDiv;  // a copy: the record is packed
    return axis.divisions >= 1 && perDiv > 0.0 && std::isfinite(perDiv);
}

void RebuildSpectrumAxis(SpectrumAxis& axis) {
    const double position = axis.position, perDiv = axis.perDiv;
    if (axis.scale == 0) {
        axis.divisions = 10;
        axis.end = position + 10.0 * perDiv;
    } else {
        axis.divisions = static_cast<std::int32_t>(std::trunc(perDiv));
        // On a logarithmic axis perDiv counts decades and the start must be above 0: from 10 with
        // 2.5 decades the end is about 3162, with 2 whole divisions.
        axis.end = std::pow(10.0, std::log10(position) + perDiv);
    }
}
