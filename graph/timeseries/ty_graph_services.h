// What the T-Y graphs ask of the program around them, reached through small interfaces that the
// application or the family sets: the open cursor engineering-unit dialog and the long-paper
// printing of a T-Y graph (the family's own print job, set when the family registers). Null
// interfaces mean "closed" and "not available". User-interface thread.
#pragma once

#include "graph/core/cursor_cal_links.h"
#include "graph/timeseries/ty_graph_settings.h"

struct GraphErrorRecord;

// The long-paper print of a T-Y graph's data ("title" names the print job).
class CTyLongPaperPrinter {
public:
    virtual ~CTyLongPaperPrinter() = default;
    // Asks for the scales in the long-paper dialog first; a cancelled dialog prints nothing.
    virtual void PrintWithDialog(const TyGraphSettings& settings, const char* title) = 0;
    // Scales in cm per division; failures go to the error record.
    virtual void PrintWithScales(const TyGraphSettings& settings, double xScale, double yScale,
                                 const char* title, GraphErrorRecord* error) = 0;
};
CTyLongPaperPrinter* GetTyLongPaperPrinter();
void SetTyLongPaperPrinter(CTyLongPaperPrinter* printer);

// The record notice 39 points to.
struct TyPrintScales {
    double xScale = 0.0;
    double yScale = 0.0;
};
