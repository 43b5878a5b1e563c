/*
 * Fills the settings of new correlation and coherence panes and moves the correlation record
 * between memory and file as one block. Both initialisers zero the whole record first and then set
 * the values that differ from zero, so the clearing must stay in front. They share the cursor
 * defaults, and the options block may be null in either.
 */
#include "graph/crosschannel/corr_settings.h"

#include <cstring>

#include "data/files/record_io.h"
#include "graph/core/cursor_colours.h"

namespace {

// The end follows from ten divisions: start -1 and 0.2 per division end at 1. The option word and
// reserved bytes are not written and rely on the caller having cleared the record.
void SetCorrAxis(CorrAxis& axis, double start, double perDivision) {
    axis.mode = 0;
    axis.start = start;
    axis.perDivision = perDivision;
    axis.divisions = 10;
    axis.end = start + perDivision * 10;
}

void SetCorrAveraging(SpectrumAveraging& averaging) {
    SetSpectrumAveraging(averaging);
    // Must follow SetSpectrumAveraging, which would otherwise be free to overwrite the mode.
    averaging.mode = 1;  // the correlation panes average arithmetically only
}

// A record word that the coherence pane never reads but that its kind starts with.
void SetWordAt(SpectrumGraphSettings* settings, std::size_t offset, std::int32_t value) {
    // Copied bytewise because the packed record puts words at odd offsets such as 263, where a
    // direct std::int32_t access could be misaligned.
    std::memcpy(reinterpret_cast<unsigned char*>(settings) + offset, &value, sizeof value);
}

}  // namespace

void InitCrossChannelCursors(SettingsLine (&cursors)[8]) {
    for (int i = 0; i < 8; ++i) {
        // One value serves both switches, where 0 means shown: cursors 0 and 1 get 0, the other
        // six get 1.
        const std::int32_t off = i < 2 ? 0 : 1;
        SetSettingsLine(cursors[i], off, kDefaultCursorColours[i], 1, off, "");
    }
}

void InitCorrGraphSettings(CorrGraphSettings* settings, CorrDisplayOptions* options) {
    std::memset(static_cast<void*>(settings), 0, sizeof *settings);
    SetCorrAxis(settings->timeAxis, 0.0, 100.0);
    SetCorrAxis(settings->corrAxis, -1.0, 0.2);
    SetCorrAxis(settings->analysisTimeAxis, 0.0, 100.0);
    settings->tySyncOff = 0;
    settings->contourSyncOff = 1;
    settings->trackingSyncOff = 1;
    settings->gridOff = 0;
    SetSettingsLine(settings->traceLine, 0, 0x0000FF, 1, 1, "");
    InitCrossChannelCursors(settings->cursors);
    settings->frameLength = 512;
    settings->overlapPercent = 10;
    SetCorrAveraging(settings->realtimeAveraging);
    SetCorrAveraging(settings->batchAveraging);
    settings->timeRange.rangeBarOff = 1;
    // Zero requests an autoscale at the next settings notice, so a new pane fits its axes to the
    // data.
    settings->autoscaleDone = 0;
    settings->cursorSyncOff = 1;
    if (options) {
        std::memset(static_cast<void*>(options), 0, sizeof *options);
        options->singleFrameMode = 1;
    }
}

void InitCoherenceSettings(SpectrumGraphSettings* settings, SpectrumPaneOptions* options) {
    std::memset(static_cast<void*>(settings), 0, sizeof *settings);
    SetSpectrumAxis(settings->freqAxis, 0.0, 1000.0, 100.0);
    SetSpectrumAxis(settings->ampAxis, 0.0, 1.0, 0.1);
    SetSpectrumAxis(settings->timeAxis, 0.0, 1000.0, 100.0);
    settings->tySyncOff = 0;
    settings->contourSyncOff = 1;
    settings->trackingSyncOff = 1;
    settings->gridOff = 0;
    settings->autoScaleOff = 0;
    settings->cursorSyncOff = 1;
    SetSettingsLine(settings->plotLine, 0, 0x0000FF, 1, 1, "");
    InitCrossChannelCursors(settings->pickup);
    SetSettingsLine(settings->frameMarker, 0, 0x0000FF, 2, 1, "FFT frame");
    SetSettingsLine(settings->rangeMarker, 0, 0xFF0000, 2, 1, "Range");
    settings->analysis.channel = 0;
    settings->analysis.inputChannel = 0;
    settings->analysis.lines = 400;
    settings->analysis.window = 1;
    settings->analysis.overlap = 10;
    settings->analysis.windowParam = 100.0f;
    settings->acOff = 1;
    settings->inputAcOff = 1;
    // These are byte offsets into the packed record, not field names, so they must be adapted if
    // the layout of SpectrumGraphSettings changes. They are written after the memset, which would
    // clear them.
    for (std::size_t offset : {180u, 263u, 982u, 986u, 1573u, 1741u}) SetWordAt(settings, offset, 1);
    SetWordAt(settings, 1577, 2);
    SetSpectrumAveraging(settings->liveAveraging);
    SetSpectrumAveraging(settings->rangeAveraging);
    settings->timeBarOff = 1;
    // A caller that needs only the record can pass null for the options.
    if (options) {
        std::memset(static_cast<void*>(options), 0, sizeof *options);
        options->singleFrame = 1;
        options->dbAdjustReadoutOff = 1;
        options->sensitivityReadoutOff = 1;
    }
}

// Reads directly over the caller's record, replacing the defaults set before. The display options
// are not part of the file and keep their values.
int LoadCorrGraphSettings(plat::File* file, CorrGraphSettings* settings) {
    if (!file || !settings) return -1;
    return ReadBlock(settings, sizeof *settings, file);
}

int SaveCorrGraphSettings(plat::File* file, const CorrGraphSettings& settings) {
    return WriteBlock(&settings, sizeof settings, file);
}
