/*
 * Gives tracking graphs their default records, reads saved ones and checks the fields used for
 * dividing and sizing. LoadTrackGraphSettings reads raw bytes, replaces an all-zero record with
 * the defaults of InitTrackGraphSettings and then applies the version rules; LoadCampbellSettings
 * reads or converts the Campbell record. The loaders do not check single fields, so a loaded
 * record may hold odd values until ReadTrackSizing delivers a checked copy, leaving the record
 * itself unchanged. No state is shared between calls: each function works on the records it is
 * handed.
 */
#include "graph/tracking/track_graph_settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "graph/core/cursor_colours.h"
#include "graph/core/graph_kinds.h"
#include "manager/view_types.h"
#include "platform/file.h"

namespace {

// The division count is fixed at ten, so callers pass a maximum of ten times perDivision, such as
// 0.1 with 0.01.
void SetAxis(TrackAxis& axis, double maximum, double perDivision) {
    axis = TrackAxis{};
    axis.maximum = maximum;
    axis.perDivision = perDivision;
    axis.divisions = 10;
}

// At most one byte less than the label's size is copied, so a longer text is cut and the last byte
// keeps what the fresh record put there.
void SetLine(TrackLineStyle& line, std::int32_t hidden, const char* label, COLORREF color,
             std::int32_t width) {
    line = TrackLineStyle{};
    line.hidden = hidden;
    std::strncpy(line.label, label, sizeof line.label - 1);
    line.color = color;
    line.lineWidth = width;
    line.crossOff = 1;
}

// Byte-wise as NUL-terminated texts; no text at all counts as the empty one.
bool NotAbove(const char* version, const char* threshold) {
    // The threshold version itself counts as old: "1.02g" passes a threshold of "1.02g", "1.02h"
    // does not.
    return std::strcmp(version ? version : "", threshold) <= 0;
}

bool AllZero(const void* bytes, std::size_t size) {
    const BYTE* p = static_cast<const BYTE*>(bytes);
    return std::all_of(p, p + size, [](BYTE b) { return b == 0; });
}

// NaN and infinity fail here as well as zero and negative values.
bool PositiveFinite(double value) {
    return std::isfinite(value) && value > 0.0;
}

}  // namespace

TrackVariant TrackVariantOf(int graphKind) {
    // A block starting at 20 takes in 20 to 29; 30 belongs to the next one.
    auto inBlock = [graphKind](int first) {
        return graphKind >= first && graphKind < first + kTrackKindsPerVariant;
    };
    if (graphKind == kViewCrTrack3D || inBlock(kGraphKindCrTrack3D)) return TrackVariant::kConstantRatio;
    if (graphKind == kViewFreqTrack3D || inBlock(kGraphKindFreqTrack3D)) return TrackVariant::kFrequency;
    return TrackVariant::kConstantBandwidth;
}

// Goes the other way from TrackVariantOf: each result is the first kind of its variant's block.
int Track3DGraphKind(TrackVariant variant) {
    switch (variant) {
        case TrackVariant::kConstantRatio:
            return kGraphKindCrTrack3D;
        case TrackVariant::kFrequency:
            return kGraphKindFreqTrack3D;
        default:
            return kGraphKindCbTrack3D;
    }
}

bool IsCampbellKind(int graphKind) {
    return graphKind == kAnalysisCrTrackCampbell || graphKind == kAnalysisCbTrackCampbell;
}

void InitTrackGraphSettings(TrackGraphSettings& s, TrackVariant variant) {
    // Clears the reserved bytes too, so nothing left in memory reaches a saved file. Fields not
    // assigned below rely on this zero, among them autoScaleOff, which leaves automatic scaling on
    // for a new graph.
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    if (variant == TrackVariant::kFrequency)
        SetAxis(s.xAxis, 1000.0, 100.0);
    else
        SetAxis(s.xAxis, 10.0, 1.0);
    SetAxis(s.yAxis, 0.1, 0.01);
    SetAxis(s.zAxis, 5000.0, 500.0);
    // In the fields ending in Off a 1 disables the feature, so the zeroing above would have
    // switched these on.
    s.contourSyncOff = 1;
    s.trackSyncOff = 1;
    s.gridBehind = 1;
    SetLine(s.plotLine, 0, "", 0x808080, 1);
    s.viewAngle = 63;
    // The first four order cursors start visible, the last four hidden.
    for (int i = 0; i < 8; ++i) SetLine(s.orderCursors[i], i < 4 ? 0 : 1, "", kDefaultCursorColours[i], 1);
    SetLine(s.zCursors[0], 0, "Frame", 0x0000FF, 2);
    SetLine(s.zCursors[1], 0, "Range", 0xFF0000, 2);
    s.analysisChannel = -1;
    s.rangeEnd = 100.0;
    s.rangeStep = 1.0;
    s.fftLines = 400;
    s.windowKind = 1;
    s.reserved1113 = 90;
    s.windowParam = 100.0f;
    s.dcIncluded = 1;
    // Assigning a fresh value brings back the non-zero member defaults that the memset wiped, such
    // as channel -1 and one pulse per revolution. The averaging block below needs the same.
    s.rotationSource = TrackRotationSource{};
    s.maxOrder = 6.25f;
    s.orderResolution = 1;
    s.averaging = TrackAveraging{};
    s.zRangeBarOff = 1;
    s.smoothingCount = 1;
    s.orderPeakWidth = 1;
    s.fast3dOff = 1;
    s.thinningRate = 2;
    s.cursorSyncOff = 1;
    s.swapXZOff = 1;
}

int LoadTrackGraphSettings(plat::File* file, const char* version, TrackVariant variant,
                           TrackGraphSettings& settings) {
    const bool read = file != nullptr && file->Read(&settings, sizeof settings);
    // Must come before the version rules: the defaults set autoScaleOff to 0, which would undo the
    // rule for an old file.
    if (read && AllZero(&settings, sizeof settings)) InitTrackGraphSettings(settings, variant);
    // The rules add up. A "1.01m" file gets all three, a "1.05a" file only the last.
    if (NotAbove(version, "1.01r")) settings.autoScaleOff = 1;
    if (NotAbove(version, "1.02g")) settings.cursorSyncOff = 1;
    if (NotAbove(version, "1.06b")) settings.swapXZOff = 1;
    return read ? 0 : -1;
}

int LoadCampbellSettings(plat::File* file, const char* version, CampbellSettings& settings) {
    if (file == nullptr) return -1;
    // A missing version text counts as old and takes the conversion path below.
    if (!NotAbove(version, "1.01j")) return file->Read(&settings, sizeof settings) ? 0 : -1;
    // The old record has the same size as the new one, so the file position afterwards is the same
    // on both paths. Reading into a local buffer leaves the caller's settings untouched when the
    // read fails.
    BYTE old[kCampbellSettingsSize];
    if (!file->Read(old, sizeof old)) return -1;
    UpgradeCampbellSettings(&settings, old);
    return 0;
}

bool ReadTrackSizing(const TrackGraphSettings& s, TrackVariant variant, TrackSizing* out) {
    // Needed only for the X step, whose default depends on the variant: 100 for frequency, 1 for
    // the others. The other fallbacks are the member defaults of TrackSizing.
    TrackGraphSettings defaults;
    InitTrackGraphSettings(defaults, variant);
    TrackSizing sizing;
    sizing.xPerDivision = defaults.xAxis.perDivision;
    bool usable = true;
    // Judges each field on its own, so one bad value costs only that field but still makes the
    // whole result false. Arguments go by value because members of the packed record may be
    // unaligned and should not be bound to references.
    auto pick = [&usable](auto value, auto fallback, bool ok) {
        if (!ok) usable = false;
        return ok ? value : fallback;
    };
    static constexpr std::int32_t kResolutions[] = {1, 2, 4, 8, 16, 32};
    static constexpr std::int32_t kLines[] = {25, 50, 100, 200, 400, 800, 1600, 3200, 6400, 12800};
    auto listed = [](std::span<const std::int32_t> list, std::int32_t value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    // A resolution of 3 is not listed, so it becomes 1 and the function returns false; 16 is kept.
    sizing.orderResolution =
        pick(s.orderResolution, sizing.orderResolution, listed(kResolutions, s.orderResolution));
    sizing.fftLines = pick(s.fftLines, sizing.fftLines, listed(kLines, s.fftLines));
    // More divisions than pixels draw nothing useful; 1000 is far past any pane.
    auto divisions = [](std::int32_t n) { return n > 0 && n <= 1000; };
    sizing.xDivisions = pick(s.xAxis.divisions, 10, divisions(s.xAxis.divisions));
    sizing.yDivisions = pick(s.yAxis.divisions, 10, divisions(s.yAxis.divisions));
    sizing.zDivisions = pick(s.zAxis.divisions, 10, divisions(s.zAxis.divisions));
    sizing.xPerDivision = pick(s.xAxis.perDivision, sizing.xPerDivision, PositiveFinite(s.xAxis.perDivision));
    sizing.yPerDivision = pick(s.yAxis.perDivision, sizing.yPerDivision, PositiveFinite(s.yAxis.perDivision));
    sizing.zPerDivision = pick(s.zAxis.perDivision, sizing.zPerDivision, PositiveFinite(s.zAxis.perDivision));
    sizing.pulsesPerRev = pick(s.rotationSource.pulsesPerRev, sizing.pulsesPerRev,
                               PositiveFinite(s.rotationSource.pulsesPerRev));
    // A negative step is accepted by its size: -2 gives 2, while 0 is replaced by the default.
    sizing.rangeStep = pick(std::fabs(s.rangeStep), sizing.rangeStep, PositiveFinite(std::fabs(s.rangeStep)));
    // With a null out the caller gets the verdict alone.
    if (out) *out = sizing;
    return usable;
}

TrackExportRange MakeTrackExportRange(const TrackGraphSettings& s, double from, double to) {
    TrackExportRange range;
    // An exact comparison: the ends must be the very same number to select every step.
    range.all = from == to;
    const double step = std::fabs(s.rangeStep);
    // With a step of 1, the ends 600 and 6000 widen to 599.5 and 6000.5, so a crossing measured at
    // 6000.006 is still included. An unusable step widens nothing.
    const double half = PositiveFinite(step) ? step / 2.0 : 0.0;
    range.low = std::min(from, to) - half;
    range.high = std::max(from, to) + half;
    return range;
}

// The braces fill by position, so this order has to follow the member order of PlotAxisRange.
PlotAxisRange TrackAxisRange(const TrackAxis& a) {
    return {a.scale, a.minimum, a.maximum, a.perDivision, a.divisions};
}

void StoreTrackAxisRange(TrackAxis& a, const PlotAxisRange& range) {
    a.scale = range.scale;
    a.minimum = range.start;
    a.maximum = range.end;
    a.perDivision = range.perDiv;
    a.divisions = range.divisions;
}
