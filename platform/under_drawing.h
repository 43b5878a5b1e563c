// Drawing nearest first: figures handed in the order opposite to painting, each stored only on
// the pixels that no figure handed before it took since the drawing began. That leaves the
// picture painting them farthest first leaves, with every pixel stored once, for solid fills and
// solid one-pixel lines whose pixels ignore what lies below. Fills go column by column. A DC that stores
// pixels offers it by being a CUnderDrawingDevice; a picture of thousands of hiding layers (a waterfall) then
// costs what shows of it. Device coordinates; right and bottom exclusive. One thread, like the DC.
#pragma once

#include "platform/win_types.h"

class CUnderDrawingDevice {
public:
    // A one-pixel solid line in its colour.
    struct UnderLine {
        const POINT* points = nullptr;
        int count = 0;
        COLORREF colour = 0;
    };
    // Starts with nothing taken; nothing outside `area` and the DC's clip in force now is drawn.
    // False, with nothing started, while the raster operation lets a pixel depend on what lies
    // below.
    virtual bool BeginUnderDrawing(const RECT& area) = 0;
    // For each segment k of a trace (points k and k + 1), whether some pixel of its box down to
    // row base (inclusive) that may be drawn inside `clip` is still free: shows[k], count - 1
    // of them.
    // With `from`, for each column x inside `clip` of a segment that shows and spans at most
    // kKnownColumns columns (a trace's rise or fall), from[x - clip.left]:
    // a row from which column x is known taken down to base (base + 1 where that is not known,
    // the lowest int where nothing is drawn), so that a piece of the line lying wholly at and
    // below that row in each of its columns would store nothing.
    virtual void SegmentsShowUnder(const POINT* points, int count, int base, const RECT& clip, char* shows,
                                   int* from = nullptr) const = 0;
    static constexpr int kKnownColumns = 16;
    // Lines given in painting order (a later one over an earlier one), under what is taken.
    virtual void DrawLinesUnder(const UnderLine* lines, int count, const RECT& clip) = 0;
    // The inside of the polygon from a trace (x never decreasing, no point below row base) down
    // to base at its ends, as Polygon fills it even-odd, under what is taken.
    virtual void FillTraceUnder(const POINT* points, int count, int base, COLORREF colour,
                                const RECT& clip) = 0;
    virtual void EndUnderDrawing() = 0;

protected:
    ~CUnderDrawingDevice() = default;
};
