// The tracking 3-D views' texts: axis labels along the strips and the amplitude column, the
// cursor read-outs, the information block, the title, the printed analysis range and the demo
// mark. Every text is padded to its width so that a new one covers the old in place. Owned by
// a CTrack3DGraph. User-interface thread.
#pragma once

#include <string>

class CDC;
class CTrack3DGraph;

// "PWR", "0-P", "rms", "P-P", "dB" with "(A)" or "(C)" by the weighting, "PWRrms".
const char* Track3DAmplitudeName(int type, int weighting);

class CTrack3DTexts {
public:
    explicit CTrack3DTexts(CTrack3DGraph& graph) : graph_(graph) {}

    // The labels under the front strip, beside the amplitude column and up the side strip.
    void DrawAxisLabels(CDC* dc);
    void DrawReadouts(CDC* dc);
    void DrawInfoBlock(CDC* dc);
    void DrawTitle(CDC* dc);
    // The analysis range under the information block (on paper).
    void DrawRangeCaption(CDC* dc);
    void DrawDemoMark(CDC* dc);

private:
    void DrawFrontAxisLabels(CDC* dc);
    void DrawAmplitudeLabels(CDC* dc);
    void DrawSideAxisLabels(CDC* dc);

    CTrack3DGraph& graph_;
};
