// CLineCursorHost: a cursor-set host whose cursors are line records of the pane's settings
// (SettingsLine or CursorRecord): a cursor shows while its line is not hidden, stands at the
// line's position and is moved by writing it there, and is drawn with the line's pen, with its
// cross unless the line's crossOff says not; a position is before, on or after the visible range
// as CursorRangeEnds gives it (ends inside).
// The pane's host names the lines and the range and answers the rest of CCursorSetHost. Owned,
// as its set, by the pane; user-interface thread.
#pragma once

#include "graph/core/cursor_set.h"
#include "graph/core/draw_util.h"

struct CursorRecord;
struct SettingsLine;

// A line record's pen, and its cross unless crossOff.
CursorLook LineCursorLook(const SettingsLine& line);
CursorLook LineCursorLook(const CursorRecord& line);

template <class Record>
class CLineCursorHost : public CCursorSetHost {
public:
    bool CursorShown(int cursor) override { return Line(cursor).hidden == 0; }
    double CursorPosition(int cursor) override { return Line(cursor).position; }
    void SetCursorPosition(int cursor, double position) override { Line(cursor).position = position; }
    CursorLook CursorLookOf(int cursor) override { return LineCursorLook(Line(cursor)); }
    int CompareWithCursorRange(double position) override {
        double start = 0.0, end = 0.0;
        CursorRangeEnds(&start, &end);
        return CompareToRangeD(start, end, position);
    }

protected:
    // The record's line of a cursor.
    virtual Record& Line(int cursor) = 0;
};
