// The view types (a view's ViewRecord::viewType, the key of the view-graph factory) and the
// analysis types (a pane's type, the key of the 2D-graph factory). The graph layer and the data
// manager share them; values outside these are registered kinds.
#pragma once

// View types.
inline constexpr int kViewMainTy = 0;       // main T-Y
inline constexpr int kViewBarGraph = 1;     // bar graph
inline constexpr int kViewFft3D = 2;        // FFT-3D
inline constexpr int kViewMulti = 3;        // multi view of 2D-graph panes
inline constexpr int kViewCrTrack3D = 4;    // constant-ratio tracking 3D
inline constexpr int kViewCbTrack3D = 5;    // constant-bandwidth tracking 3D
inline constexpr int kViewFreqTrack3D = 6;  // frequency tracking 3D

// Analysis (pane) types.
inline constexpr int kAnalysisTy = 3;          // T-Y
inline constexpr int kAnalysisXy = 4;          // X-Y
inline constexpr int kAnalysisFft2D = 5;       // FFT-2D
inline constexpr int kAnalysisFftContour = 6;  // colour contour
inline constexpr int kAnalysisTransferFunction = 7;
inline constexpr int kAnalysisCoherence = 8;
inline constexpr int kAnalysisCrossSpectrum = 9;
inline constexpr int kAnalysisAutoCorrelation = 10;
inline constexpr int kAnalysisCrossCorrelation = 11;
inline constexpr int kAnalysisCrTrack2D = 21;  // constant-ratio tracking
inline constexpr int kAnalysisCrTrackRpm = 22;
inline constexpr int kAnalysisCrTrackContour = 23;
inline constexpr int kAnalysisCrTrackCampbell = 24;
inline constexpr int kAnalysisCbTrack2D = 31;  // constant-bandwidth tracking
inline constexpr int kAnalysisCbTrackRpm = 32;
inline constexpr int kAnalysisCbTrackContour = 33;
inline constexpr int kAnalysisCbTrackCampbell = 34;
inline constexpr int kAnalysisFreqTrack2D = 41;  // frequency tracking
inline constexpr int kAnalysisFreqTrackRpm = 42;
inline constexpr int kAnalysisFreqTrackContour = 43;
