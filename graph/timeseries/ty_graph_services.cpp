#include "graph/timeseries/ty_graph_services.h"

namespace {

CTyCursorEuLink* g_cursorEuLink = nullptr;
CTyLongPaperPrinter* g_longPaperPrinter = nullptr;
bool g_magnifyMode = false;

}  // namespace

CTyCursorEuLink* GetTyCursorEuLink() {
    return g_cursorEuLink;
}

void SetTyCursorEuLink(CTyCursorEuLink* link) {
    g_cursorEuLink = link;
}

CTyLongPaperPrinter* GetTyLongPaperPrinter() {
    return g_longPaperPrinter;
}

void SetTyLongPaperPrinter(CTyLongPaperPrinter* printer) {
    g_longPaperPrinter = printer;
}

bool IsTyMagnifyMode() {
    return g_magnifyMode;
}

void SetTyMagnifyMode(bool on) {
    g_magnifyMode = on;
}
