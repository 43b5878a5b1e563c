// CStripPrintJob: the waterfall of a 3-D graph as one long strip on continuous paper. Each trace
// (an FFT frame, a rotation step) is a curve whose base line stands at its time or rotation along
// the paper (Z), the frequency or order axis runs across the paper from the strip's top down (X)
// and the amplitude to the right of the base line (Y); traces are drawn from the last to the
// first, each painting white between itself and its base line so that it hides what lies behind
// it. The first page carries the condition header and the X labels left of the strip, every page
// the Z marks under it, the page of the first trace the amplitude scale above it. Units are
// 0.1 mm, y down. The job lays out and draws; the graph's job hands it the axes and a view of its
// traces, the texts of both axes and the analysis block of the header. The traces and settings
// must outlive the print. User-interface thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graph/core/long_print_dlg.h"
#include "graph/core/print_job.h"
#include "platform/gdi_object.h"

class CDataManager;
struct GraphErrorRecord;

// One axis as the strip reads it: the value of a division (decades across the whole axis on a
// logarithmic one) and the number of divisions.
struct StripAxis {
    int log = 0;
    double minimum = 0.0;
    double maximum = 0.0;
    double division = 0.0;
    int divisions = 0;
};

// What the graph's job hands the strip, beside its traces.
struct StripParameters {
    StripAxis x, y, z;
    double lineStep = 1.0;  // X value of one spectral line
    double xScale = 1.0;    // cm per division
    double yScale = 1.0;
    double zScale = 1.0;
    COLORREF penColour = 0;
    int penStyle = PS_SOLID;
    int penWidth = 1;
    int singleColour = 1;  // 1: the trace pen's colour; other values: level colours
};

// One trace: its position on the Z axis and its lines.
struct StripTrace {
    double z = 0.0;
    int lineCount = 0;
    const float* values = nullptr;
};

// "0-P", "rms", "P-P", "dB" with "(A)" or "(C)" by the weighting, "PWRrms", any other type "PWR".
const char* StripAmplitudeUnit(int type, int weighting);
// A channel text with "(AC" behind it within `bytes` bytes (the text cut first when longer);
// without `ac` the text fitted to `bytes`.
std::string StripChannelText(std::string text, bool ac, int bytes);

// The header's lines: a label column at x = 0 and a value column, one line height apart; the
// header simply ends when a line would start at or below its area's bottom.
class CStripHeader {
public:
    CStripHeader(CDC* dc, const RECT& area, int lineHeight, int valueColumn);
    bool Full() const { return full_; }
    // A label and a value, each fitted to its bytes; false once the header is full.
    bool Line(const std::string& label, const std::string& value, int labelBytes = 10, int valueBytes = 27);
    // A text at x on the current line, not fitted; Next ends the line.
    void Put(int x, const std::string& text);
    bool Next();
    bool Blank();

private:
    bool Advance();

    CDC* dc_;
    RECT area_;
    int lineHeight_;
    int valueColumn_;
    int y_;
    bool full_ = false;
};

class CStripPrintJob : public CPrintJob {
public:
    CStripPrintJob();
    ~CStripPrintJob() override;

    // Lays out the strip and its pages; FALSE (nothing printed) for a scale or an axis that gives
    // no strip, or more pages than a long print may have.
    BOOL BeginPrinting(const char* docName, PRINTDLG* pd, RECT* pageRect) override;
    // Plot, frame and Z marks on every page; X labels and header on the first.
    void PrintPageBody(CDC* dc, int pageIndex, int pageCount) override;

    virtual void DrawHeader(CDC* dc);
    virtual void DrawPlot(CDC* dc, int page, int count);
    virtual void DrawPageFrame(CDC* dc, int page, int count);
    // The Z marks under the strip, every page.
    virtual void DrawFirstAxis(CDC* dc, int page, int count);
    // The X marks and labels left of the strip, first page only.
    virtual void DrawSecondAxis(CDC* dc);
    // The amplitude scale above trace 0 (`trace` its rectangle) on the strip rectangle `strip`.
    virtual void DrawAmplitudeAxis(CDC* dc, RECT strip, RECT trace);
    void GetAxisAreaRect(RECT* r);
    void GetPageAxisAreaRect(RECT* r, int page, int count);
    void GetHeaderAreaRect(RECT* r);
    void GetPageRect(RECT* r, int page, int count);

    int GetStripStart() const { return 10 * (charWidth_ + 65); }
    // What the long-paper dialog shows the strip's length from.
    StripLengthSource GetLengthSource() const;
    // The view's name, the header's title.
    void SetViewName(std::string name) { viewName_ = std::move(name); }

protected:
    // The axes and pen of the graph's record with the line step and scales of the print.
    void SetStrip(StripParameters p, double lineStep, double xScale, double yScale, double zScale);
    const StripParameters& Strip() const { return strip_; }
    int CharWidth() const { return charWidth_; }

    // The traces; a trace that gives false is not drawn.
    virtual int TraceCount() const = 0;
    virtual bool GetTrace(int index, StripTrace* out) const = 0;
    // The Z value at the strip's start (0 ms, or the rotation axis's start) and the Z length the
    // strip's last page ends at.
    virtual double ZOrigin() const = 0;
    virtual double StripZLength() const = 0;
    // Mark d of the Z axis and its unit; the text of an X mark.
    virtual std::string ZMarkText(int d) const = 0;
    virtual std::string ZUnitText() const = 0;
    virtual std::string XMarkText(double value) const = 0;
    // The header: the title, the value column and the graph's analysis block after the common
    // block of the open data.
    virtual std::string HeaderTitle() const { return viewName_; }
    virtual int HeaderValueColumn() const { return 13 * charWidth_; }
    virtual void DrawAnalysisBlock(CStripHeader&, CDataManager&) {}

private:
    bool AxesUsable() const;
    // The distance along the strip of page p's left edge from the strip's start.
    double PageOffset(int page) const;
    // The trace's distance from the Z origin, the farthest of all drawn traces (0 for none).
    double FarthestTrace() const;
    void DrawTrace(CDC* dc, const StripTrace& trace, const RECT& r, int x0, int x1,
                   std::vector<POINT>& points, CPen* none, CBrush* white);

    StripParameters strip_;
    std::string viewName_;
    int charWidth_ = 12;
    int lineHeight_ = 24;
    int pageWidth_ = 0;
};

// Hands a job its graph's parameters at the given scales (cm per division: X, Y, Z).
using StripScalesSetter = std::function<void(double xScale, double yScale, double zScale)>;
// Data > 長尺紙印刷 of a 3-D graph: dialog 180 in the mode of the view type's descriptor for the
// job (whose parameters `set` has given at any scales), then the strip at the scales chosen;
// kCancelled when it was cancelled.
PrintOutcome RunStripLongPaperPrint(CStripPrintJob& job, int viewType, const char* docName,
                                    const StripScalesSetter& set);
// The batch form with three scales (null refuses): the error record, cleared first, holds
// kErrorLongPaperPrint for a refused or failed print.
void PrintStripLongPaper(CStripPrintJob& job, const char* docName, const double* scales,
                         const StripScalesSetter& set, GraphErrorRecord* error);
