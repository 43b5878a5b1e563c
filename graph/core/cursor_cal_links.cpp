/*
 * Keeps one non-owning pointer per calibration dialog, null until set; a setter replaces the old
 * link without deleting it.
 */
#include "graph/core/cursor_cal_links.h"

namespace {
CTyCursorEuLink* g_cursorEuLink = nullptr;
CFft2DDbCalLink* g_dbCalLink = nullptr;
}  // namespace

CTyCursorEuLink* GetTyCursorEuLink() {
    return g_cursorEuLink;
}

void SetTyCursorEuLink(CTyCursorEuLink* link) {
    g_cursorEuLink = link;
}

CFft2DDbCalLink* GetFft2DDbCalLink() {
    return g_dbCalLink;
}

void SetFft2DDbCalLink(CFft2DDbCalLink* link) {
    g_dbCalLink = link;
}
