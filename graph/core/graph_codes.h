// View types (what fills a whole view) and analysis types (what a pane of a multi view shows),
// as the views section and the factories key them.
#pragma once

// View types.
enum : int {
    kViewMainTy = 0,
    kViewBarGraph = 1,
    kViewFft3D = 2,
    kViewMulti = 3,
    kViewCrTrack3D = 4,
    kViewCbTrack3D = 5,
    kViewFreqTrack3D = 6,
};

// Analysis (pane) types.
enum : int {
    kPaneTy = 3,
    kPaneXy = 4,
    kPaneFft2D = 5,
    kPaneFftContour = 6,
    kPaneTransferFunction = 7,
    kPaneCoherence = 8,
    kPaneCrossSpectrum = 9,
    kPaneAutoCorrelation = 10,
    kPaneCrossCorrelation = 11,
    kPaneCrTrack2D = 21,
    kPaneCrTrackRpm = 22,
    kPaneCrTrackContour = 23,
    kPaneCrTrackCampbell = 24,
    kPaneCbTrack2D = 31,
    kPaneCbTrackRpm = 32,
    kPaneCbTrackContour = 33,
    kPaneCbTrackCampbell = 34,
    kPaneFreqTrack2D = 41,
    kPaneFreqTrackRpm = 42,
    kPaneFreqTrackContour = 43,
};
