/*
 * Builds, repairs, reads and writes the T-Y settings record. Reading picks the layout from the
 * version text, converts the old one and then forces off features that older files did not know.
 * The record is written without a version, so the caller has to store that text elsewhere.
 */
#include "graph/timeseries/ty_graph_settings.h"

#include <cmath>
#include <cstring>

#include "data/condition/settings_converters.h"
#include "data/files/record_io.h"
#include "data/files/version_text.h"

namespace {

constexpr int kDefaultDivisions = 10;
constexpr double kDefaultMsPerDiv = 500.0;

// Versions written before a layout change or before a flag existed.
constexpr char kLastOldLayout[] = "1.00i";  // and every beta release
constexpr char kBeforeTrackingSync[] = "1.01g";
constexpr char kBeforeCursorSync[] = "1.02g";
constexpr char kBeforeMarks[] = "1.02m";

void SetCursor(TyCursorSettings& cursor, const char* label, COLORREF color) {
    // At most 30 characters are copied; the last byte stays zero only because the label was
    // cleared beforehand.
    std::strncpy(cursor.label, label, sizeof cursor.label - 1);
    cursor.color = color;
}

}  // namespace

TyGraphSettings DefaultTySettings() {
    TyGraphSettings settings;
    SetCursor(settings.cursors[0], "Digital", RGB(255, 0, 0));
    SetCursor(settings.cursors[1], "Delta", RGB(0, 0, 255));
    return settings;
}

bool RepairTyTimeAxis(TyGraphSettings& settings) {
    // Infinity would pass the test for a positive value, so isfinite is needed as well.
    if (settings.divisionCount >= 1 && std::isfinite(settings.msPerDiv) && settings.msPerDiv > 0.0)
        return false;
    settings.divisionCount = kDefaultDivisions;
    settings.msPerDiv = kDefaultMsPerDiv;
    // The start is kept: a window starting at 2000 ms then ends at 7000.
    settings.viewEnd = settings.viewStart + settings.divisionCount * settings.msPerDiv;
    return true;
}

int ReadTimeGraphRecord(plat::File* file, const char* version, TyGraphSettings& settings) {
    if (!file || !version) return -1;
    int result = 0;
    if (!IsBetaVersion(version) && CompareVersionText(version, kLastOldLayout) > 0) {
        result = ReadBlock(&settings, sizeof settings, file);
    } else {
        unsigned char old[kOldTySettingsSize];
        result = ReadBlock(old, sizeof old, file);
        if (result == 0) UpgradeTYSettingsFrom298(&settings, old);
    }
    // These run even after a failed read, so the flags are set whatever the result.
    if (VersionUpTo(version, kBeforeTrackingSync)) settings.trackingSyncOff = 1;
    if (VersionUpTo(version, kBeforeCursorSync)) settings.cursorSyncOff = 1;
    if (VersionUpTo(version, kBeforeMarks)) settings.markOff = 1;
    return result;
}

int ReadTySettings(plat::File* file, const char* version, TyGraphSettings& settings) {
    const int result = ReadTimeGraphRecord(file, version, settings);
    // Only a missing file or version stops here; after a short read the steps below still run and
    // -1 is returned.
    if (!file || !version) return result;
    settings.cursorLabelOff = 1;
    RepairTyTimeAxis(settings);
    return result;
}

int WriteTySettings(plat::File* file, const TyGraphSettings& settings) {
    return WriteBlock(&settings, sizeof settings, file);
}
