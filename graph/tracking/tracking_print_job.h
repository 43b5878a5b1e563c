// The strip prints of the tracking 3-D views: CTrackingPrintJob feeds the strip the graph's
// steps (base line at the step's rotation from the Z axis's start, skipped at 0 or less), marks
// the rotation axis and labels the X axis in orders; the three variants add their analysis block
// to the condition header, the frequency one labels X in Hz. Landscape unless print set-up ran on
// the job. The settings record and steps must outlive the print. User-interface thread only.
#pragma once

#include "graph/core/strip_print_job.h"
#include "graph/tracking/track_graph_settings.h"
#include "graph/tracking/track_request.h"

struct GraphErrorRecord;

class CTrackingPrintJob : public CStripPrintJob {
public:
    void SetPrintParameters(const TrackGraphSettings* settings, double lineStep, int stepCount,
                            const TrackStep* steps, double xScale, double yScale, double zScale);
    BOOL SetupDevMode(PRINTDLG* pd) override { return SetupLandscape(pd); }

protected:
    explicit CTrackingPrintJob(TrackVariant variant) : variant_(variant) {}
    int TraceCount() const override { return stepCount_; }
    bool GetTrace(int index, StripTrace* out) const override;
    double ZOrigin() const override;
    double StripZLength() const override;
    std::string ZMarkText(int d) const override;
    std::string ZUnitText() const override;
    std::string XMarkText(double value) const override;

    const TrackGraphSettings* Settings() const { return settings_; }
    // "500～6000rpm ⊿100rpm".
    std::string RangeText() const;
    // "ch2 name" with "(AC" for an AC-coupled analysis.
    static std::string ChannelLine(int channelId, const char* name, bool ac);

private:
    TrackVariant variant_;
    const TrackGraphSettings* settings_ = nullptr;
    int stepCount_ = 0;
    const TrackStep* steps_ = nullptr;
};

// Constant bandwidth: both channels, both order lines and the FFT resolution.
class CCbTrackingPrintJob : public CTrackingPrintJob {
public:
    CCbTrackingPrintJob() : CTrackingPrintJob(TrackVariant::kConstantBandwidth) {}

protected:
    void DrawAnalysisBlock(CStripHeader& header, CDataManager& data) override;
};

// Constant ratio: the channels of the resampled record, the order lines.
class CCrTrackingPrintJob : public CTrackingPrintJob {
public:
    CCrTrackingPrintJob() : CTrackingPrintJob(TrackVariant::kConstantRatio) {}

protected:
    void DrawAnalysisBlock(CStripHeader& header, CDataManager& data) override;
};

// Frequency: the channels, the sampling frequency, the FFT resolution; X in Hz.
class CFreqTrackingPrintJob : public CTrackingPrintJob {
public:
    CFreqTrackingPrintJob() : CTrackingPrintJob(TrackVariant::kFrequency) {}

protected:
    void DrawAnalysisBlock(CStripHeader& header, CDataManager& data) override;
    std::string XMarkText(double value) const override;
};

// What a 3-D view prints: its record, the line step of its steps, the steps and its name.
struct TrackingStripSource {
    TrackFamily family = TrackFamily::kConstantBandwidth;
    const TrackGraphSettings* settings = nullptr;
    double lineStep = 1.0;
    const TrackStepList* steps = nullptr;
    const char* viewName = "";
};

// Data > 長尺紙印刷: dialog 180 in the family's mode, then the strip at its scales; kCancelled
// when the dialog was cancelled.
PrintOutcome RunTrackingLongPaperPrint(const TrackingStripSource& source);
// The batch form with the three scales given (cm per division, X first; null refuses): the error
// record holds kErrorLongPaperPrint for a refused or failed print, and is cleared first.
void PrintTrackingLongPaper(const TrackingStripSource& source, const double* scales, GraphErrorRecord* error);
