// A device that stores its pixels directly takes a column of single pixels in one call; the
// colour maps paint thousands of such columns a frame. Other devices (pages, pictures,
// recordings) do not offer it and get the same pixels as fills, run by run.
#pragma once

#include "platform/win_types.h"

// A colour of a pixel column that leaves its pixel as it is (no real colour has its top byte set).
constexpr COLORREF kPixelLeft = 0xFFFFFFFFu;

class CPixelColumnTarget {
public:
    // Sets the pixels (x, top) .. (x, top + count - 1), in logical coordinates, each to its
    // colour (kPixelLeft leaves one), within the clip; the background colour stays. False, with
    // nothing painted, while a logical unit is not one pixel: paint the runs then.
    virtual bool SetPixelColumn(int x, int top, const COLORREF* colours, int count) = 0;

protected:
    ~CPixelColumnTarget() = default;
};
