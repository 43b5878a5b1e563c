/*
 * Holds the program's one long-paper printer pointer, null until set and not deleted here.
 */
#include "graph/timeseries/ty_graph_services.h"

namespace {

CTyLongPaperPrinter* g_longPaperPrinter = nullptr;

}  // namespace

CTyLongPaperPrinter* GetTyLongPaperPrinter() {
    return g_longPaperPrinter;
}

void SetTyLongPaperPrinter(CTyLongPaperPrinter* printer) {
    g_longPaperPrinter = printer;
}
