// What the print commands tell the user about a print of the view.
#pragma once

class CPrinterDC;

// After File > 印刷 of the view: where a document printed into a file went (the status bar and a
// box), or that it could not be printed.
void ReportViewPrint(const CPrinterDC& dc, bool ended);
