// CFft3DPrintJob: the FFT-3D view's waterfall as a strip on continuous paper. Its traces are the
// view's display frames, placed by their time from the data's start; the Z marks are times, the X
// labels frequencies in one form for the whole axis, the strip's last page ends at the data's
// length, and the header's analysis block lists the channel, resolution, window, unit and overlap.
// The orientation chosen in print set-up is kept. Settings and frames must outlive the print.
// User-interface thread only.
#pragma once

#include <vector>

#include "graph/core/spectrum_graph_settings.h"
#include "graph/core/strip_print_job.h"
#include "graph/spectrum/spectrum_lines.h"

struct GraphErrorRecord;

inline constexpr const char* kFft3DLongPrintDocName = "FFT3D 長尺紙印刷";

class CFft3DPrintJob : public CStripPrintJob {
public:
    void SetPrintParameters(const SpectrumGraphSettings* settings, double lineStep, int frameCount,
                            const SpectrumFrame* frames, double xScale, double yScale, double zScale);

protected:
    int TraceCount() const override { return frameCount_; }
    bool GetTrace(int index, StripTrace* out) const override;
    double ZOrigin() const override { return 0.0; }
    double StripZLength() const override;
    std::string ZMarkText(int d) const override;
    std::string ZUnitText() const override;
    std::string XMarkText(double value) const override;
    std::string HeaderTitle() const override;
    int HeaderValueColumn() const override { return 11 * CharWidth(); }
    void DrawAnalysisBlock(CStripHeader& header, CDataManager& data) override;

private:
    const SpectrumGraphSettings* settings_ = nullptr;
    int frameCount_ = 0;
    const SpectrumFrame* frames_ = nullptr;
};

// What the view prints: its record, the frames' line spacing (Hz), its frames and its name.
struct Fft3DStripSource {
    const SpectrumGraphSettings* settings = nullptr;
    double lineStep = 1.0;
    const std::vector<SpectrumFrame>* frames = nullptr;
    const char* viewName = "";
};

// Data > 長尺紙印刷 with dialog 180 in mode 0; kCancelled when the dialog was cancelled.
PrintOutcome RunFft3DLongPaperPrint(const Fft3DStripSource& source);
// The batch form with the three scales given (null refuses); the error record, cleared first,
// holds kErrorLongPaperPrint for a refused or failed print.
void PrintFft3DLongPaper(const Fft3DStripSource& source, const double* scales, GraphErrorRecord* error);
