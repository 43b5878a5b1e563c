#include "graph/timeseries/ty_graph_services.h"

namespace {

CTyCursorEuLink* g_cursorEuLink = nullptr;
CTyLongPaperPrinter* g_longPaperPrinter = nullptr;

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
