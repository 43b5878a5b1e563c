// CTyPrintJob: the waveforms of a T-Y graph as one long strip on continuous paper. Time runs
// along the paper page after page, the amplitude band across it; the first page carries the
// condition header and the channel scales left of the strip, every page the grid, the traces
// of the graph's T-Y group, the band's frame and the time axis. Units are 0.1 mm, y down.
// Traces are read only where they fall on a page and reduced to at most four points per
// column. The job reads the current data manager and the graph's settings, which must outlive
// it. User-interface thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/core/column_reduction.h"
#include "graph/core/long_print_dlg.h"
#include "graph/core/print_job.h"

class CDataManager;
struct TyGraphSettings;

// The document names of the two T-Y graphs' long-paper prints.
inline constexpr const char* kMainTyLongPrintDocName = "ﾒｲﾝTY 長尺紙印刷";
inline constexpr const char* kTyLongPrintDocName = "TY 長尺紙印刷";
// A strip longer than this asks before it is printed.
inline constexpr int kLongPrintQuestionPages = 500;

// The entries of T-Y group `groupIndex` whose channel has data and a scale column of its own
// (`dispFlag`, the no-scale flag, 0); 0 without such a group.
int CountTyScaleColumns(CDataManager* manager, int groupIndex);
// What the long-paper dialog needs of the graph's settings for the strip's length, with the
// scale columns of the current data manager.
TyStripSource TyStripSourceOf(const TyGraphSettings& settings);

class CTyPrintJob : public CPrintJob {
public:
    CTyPrintJob();
    ~CTyPrintJob() override;

    void SetPrintParameters(const TyGraphSettings* settings, double xScale, double yScale);

    // Lays the strip out; a strip of more than kLongPrintQuestionPages pages asks first.
    BOOL BeginPrinting(const char* docName, PRINTDLG* pd, RECT* pageRect) override;
    BOOL PrintPage(CDC* dc, int page, PRINTDLG* pd) override;

    virtual void PrintAnalogChannel(CDC* dc, const float* samples, int sampleCount, double msPerSample,
                                    double displayMax, double displayMin, COLORREF colour, int page,
                                    int count);
    virtual void PrintDigitalChannel(CDC* dc, const std::uint16_t* samples, int sampleCount,
                                     double msPerSample, double displayMax, double displayMin, int bitMask,
                                     COLORREF colour, int page, int count);
    virtual void DrawHeader(CDC* dc);
    virtual void DrawGrid(CDC* dc, int page, int count);
    virtual void DrawPlotFrame(CDC* dc, int page, int count);
    virtual void DrawAnalogTrace(CDC* dc, const float* samples, int sampleCount, double msPerSample,
                                 double displayMax, double displayMin, COLORREF colour, int page, int count);
    // displayMax: the first bit's base line, displayMin: the height of the bit stack, both in
    // percent of the band height.
    virtual void DrawDigitalTrace(CDC* dc, const std::uint16_t* samples, int sampleCount, double msPerSample,
                                  double displayMax, double displayMin, int bitMask, COLORREF colour,
                                  int page, int count);
    virtual void DrawTimeAxis(CDC* dc, int page, int count);
    virtual void DrawChannelScales(CDC* dc, int page, int count);
    virtual void GetPageRect(RECT* out, int page, int count);
    virtual void GetScaleAreaRect(RECT* out, int page, int count);
    virtual int CountScaleColumns();
    virtual void GetHeaderRect(RECT* out);

    // The strip's start on the first page (data time 0).
    int GetStripStart();

private:
    // The distance along the strip from the data start to the left edge of page p: the traces
    // use p x w, the grid, the axis and the strip's end p x (w - 1).
    double TraceOffset(int page);
    double GridOffset(int page);
    // Samples i0 .. i1 that fall on the page; false when none do.
    bool PageSamples(int page, int count, int sampleCount, double msPerSample, std::int64_t* i0,
                     std::int64_t* i1, double* msPerUnit);
    ColumnTiming PageTiming(const RECT& r, std::int64_t i0, double msPerSample, double msPerUnit) const;
    std::size_t ColumnCapacity() const;

    const TyGraphSettings* settings_ = nullptr;
    double xScale_ = 1.0;
    double yScale_ = 1.0;
    int charWidth_ = 12;
    int lineHeight_ = 24;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    std::vector<POINT> points_;
    std::vector<WordColumn> wordColumns_;
};

// Data > long-paper print of a T-Y graph: the long-paper settings dialog for the graph, then
// the strip at the chosen scales. The outcome of the print; kCancelled when the dialog was
// cancelled.
PrintOutcome RunTyLongPaperPrint(const TyGraphSettings* settings, const char* docName);
// The batch form: the scales given, no dialog.
PrintOutcome PrintTyLongPaper(const TyGraphSettings* settings, const char* docName, double xScale,
                              double yScale);
