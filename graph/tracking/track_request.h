// The one tracking request of every tracking graph and the one conversion of its result into the
// graph's step list. A graph describes its analysis to the workspace's analysis manager under its
// own id (channels, rotation source, steps, FFT and order blocks), lets it compute, and turns the
// TrackingResult into TrackSteps in its amplitude type and rotation unit. The three families
// differ only by the rows of the tables in track_request.cpp (sources, blocks, kept steps, line
// counts, weighting, window of the overall level); the 2D panes, Campbell, contour and rpm-track
// graphs and the 3-D views call these, they never copy them. User-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/util/error_info.h"
#include "dsp/analysis/tracking_condition.h"
#include "dsp/butterworth_filter.h"
#include "graph/tracking/track_graph_settings.h"

class CAnalysisManager;
class CDataManager;
struct ChanData;
struct ChanInfo;
struct DataChannel;
struct ResampledData;

// Constant bandwidth: a channel against a rotation channel, order lines of its FFT. Frequency:
// the same channels, spectra at the rotation steps. Constant ratio: a resampled-data record.
enum class TrackFamily { kConstantBandwidth, kFrequency, kConstantRatio };
TrackFamily TrackFamilyOf(TrackVariant variant);

// What the manager's condition borrows from a graph: the DC-cut copy of the analysed channel and
// the smoothed rotation. They live with the graph until its next request rebuilds them.
struct TrackRequestBuffers {
    std::vector<float> acSamples;
    std::vector<float> smoothedRotation;
    CButterworthFilter acFilter;
};

// What a request leaves for the conversion and the drawing.
struct TrackRequestOutcome {
    bool requested = false;           // false: the id's condition and result were removed
    double lineSpacing = 1.0;         // orders (or Hz in the frequency family) per line
    std::int32_t orderLineCount = 0;  // constant ratio: lines of the record's highest order
    std::int32_t orderFrameSize = 0;
    float maxOrder = 0.0f;  // the analysed highest order
    // A failed save of the smoothed rotation's file or of the condition (code 0: none); the
    // caller shows it once the request is over.
    ErrorInfo storeError;
};

// The settings the request reads from the application and the condition.
struct TrackRequestEnvironment {
    double dcCutFc = 0.5;
    int dcCutOrder = 3;
    int analysisFramePos = 1;
    int smoothingWidth = 1000;   // TrackRevo_map
    int smoothingChannel = 100;  // TrackRevo_vch; 0 or less stores none
    double radius = 0.3;         // wheel radius in m
    int rpmSmoothing = 1;        // RpmSmoothingFlag: the engine smooths the rotation curve
};

// The environment as the application's settings and the open condition give it.
TrackRequestEnvironment CurrentTrackRequestEnvironment(CDataManager* data);

// A value of the rotation unit (0 rpm, 1 km/h, other Hz) in rpm, and a result rpm in the unit.
double TrackRotationToRpm(double value, int unit, double radius);
double TrackRpmToRotation(float rpm, int unit, double radius);
// The wheel radius of the open condition (the condition record has none of its own: 0.3 m).
double TrackWheelRadius(CDataManager* data);

// The blocks as every family fills them; `seconds` is the analysed duration (unused for a
// constant-ratio request, which analyses the whole record).
StepParams TrackStepParamsOf(const TrackGraphSettings& s, TrackFamily family, double radius, double seconds,
                             int analysisFramePos, int rpmSmoothing);
FftParams TrackFftParamsOf(const TrackGraphSettings& s, TrackFamily family, float recordMaxOrder);
OrderParams TrackOrderParamsOf(const TrackGraphSettings& s, TrackFamily family, float recordMaxOrder);

// Builds the graph's condition and computes it; every failure (a channel not loaded, without
// channel record or samples, a digital analysed channel, no resampled record, an unknown rotation
// input) removes the id's analysis instead.
TrackRequestOutcome RequestTrackingAnalysis(CDataManager& data, CAnalysisManager& analysis,
                                            std::int32_t graphId, const TrackGraphSettings& settings,
                                            TrackFamily family, const TrackRequestEnvironment& env,
                                            TrackRequestBuffers& buffers);

// The loaded channel's records; false when it is not loaded or has no channel record.
struct TrackChannel {
    ChanData* data = nullptr;
    ChanInfo* info = nullptr;
    DataChannel* file = nullptr;
};
bool FindTrackChannel(CDataManager& data, std::int32_t channelId, TrackChannel* out);
// The resampled-data record of a channel id, or null when it has none or no points.
ResampledData* FindTrackResampled(CDataManager& data, std::int32_t channelId);

// A resampled record's source channel as texts name it: the name, unit and decimals of its
// channel record, or of the record's own descriptor while the source is not loaded. False when
// the source is loaded without a channel record.
struct TrackSourceTexts {
    std::string name, unit;
    int decimals = 3;
};
bool FindTrackRecordSource(CDataManager& data, const ResampledData& record, TrackSourceTexts* out);

// The dB reference of the analysed channel (through its resampled record for constant ratio):
// the condition's dBadjust when `selector` is not 0, else the data file's. False when the channel
// (or record) is missing.
bool GetTrackDbReference(CDataManager& data, const TrackGraphSettings& s, TrackFamily family, int selector,
                         double* ref);

// A power value in the amplitude type (0 PWR, 1 0-P, 2 rms, 3 P-P, 4 dB, 5 PWR rms); a reference
// that is not positive, like a power that is not, gives 0 dB.
double TrackAmplitude(double power, int amplitudeType, double ref);

// The steps of a result in the graph's units. Each row of `values` is `rowLength` lines long;
// resultSteps[k] is the result step of step k.
struct TrackStepList {
    std::vector<TrackStep> steps;
    std::vector<float> values;
    std::vector<std::int32_t> resultSteps;
    std::int32_t rowLength = 0;
    int Count() const { return static_cast<int>(steps.size()); }
    void Clear() {
        steps.clear();
        values.clear();
        resultSteps.clear();
        rowLength = 0;
    }
};

// Whether a result step of this status is one the family shows (0, and 3 except in the
// frequency family).
bool TrackStatusKept(TrackFamily family, std::uint32_t status);

// Keeps the usable steps (rotation above 0, status 0, and 3 except in the frequency family),
// converts rotation, time, lines and overall; A/C weighting of dB lines where the family adds it
// here (constant ratio at order x rpm / 60, frequency at the line's Hz). A row is never read past
// the result's line count.
void ConvertTrackingResult(const TrackingResult& result, const TrackGraphSettings& s, TrackFamily family,
                           double ref, double radius, double lineSpacing, TrackStepList* list);

// The graph's result `id` in the workspace's analysis manager converted into `list` with the open
// data's dB reference and wheel radius; the list stays empty without a result or a reference.
// With `logRotation`, a program started with the rotation log appends the result's rotation
// curve to the log as well (LogTrackRotationCurve).
void ConvertCurrentTrackingResult(int id, const TrackGraphSettings& s, TrackFamily family, double lineSpacing,
                                  TrackStepList* list, bool logRotation);

// Every `every`-th point (0, every, 2 x every ...) of the rotation curve of an analysis whose
// rotation comes from pulses (a pulse or bit channel, or a resampled record's pulse times),
// appended to "Log.txt" in the current folder as a line "time,rotation": the time in s (a curve
// on a sample grid has index / rate) and the value as the result holds it. The curve of a
// rotation signal writes nothing.
void LogTrackRotationCurve(const TrackingCondition& condition, const TrackingResult& result, int every);

// The A (1) or C (2) weighting in dB at f; 0 for any other weighting.
double TrackWeighting(int weighting, double f);

// The window kind that enters the overall level of a family's converted and combined spectra:
// the constant-bandwidth order lines are summed without window correction (0).
int TrackLevelWindow(const TrackGraphSettings& s, TrackFamily family);

// Constant ratio in dB(A) or dB(C): one step's power lines weighted in place at
// k x lineSpacing x rpm / 60 (to dB against ref, a power of 0 counting as 0 dB, the weighting
// added, back to power), so that steps whose lines lie at other frequencies combine as they are
// shown. Nothing for another family, amplitude type or weighting.
void WeightTrackPowerRow(float* row, int lines, float rpm, const TrackGraphSettings& s, TrackFamily family,
                         double lineSpacing, double ref);
