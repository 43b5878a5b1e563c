/*
 * Fills a cursor's look from either kind of line record; the two overloads differ only in the
 * field names read.
 */
#include "graph/core/line_cursor_host.h"

#include "graph/core/settings_page.h"
#include "graph/core/spectrum_graph_settings.h"

CursorLook LineCursorLook(const SettingsLine& line) {
    return CursorLook{line.colour, line.style, line.width, line.crossOff != 0};
}

CursorLook LineCursorLook(const CursorRecord& line) {
    return CursorLook{line.color, line.lineStyle, line.lineWidth, line.crossOff != 0};
}
