// Questions tests ask a recording DC about what a pane drew: the calls of one kind, the traces
// and grid lines among the polylines, and the texts (all of them, in a rectangle, where each stands).
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/recording_dc.h"

namespace mvxtest {

using DcCall = CRecordingDC::Call;

// The calls of one kind ("Polyline", "TextOut", ...), in drawing order.
inline std::vector<const DcCall*> CallsOf(const CRecordingDC& dc, std::string_view op) {
    std::vector<const DcCall*> out;
    for (const DcCall& call : dc.calls())
        if (call.op == op) out.push_back(&call);
    return out;
}

// Polylines of more than two points drawn solid and not inverting: the traces, not the two-point
// grid and cursor lines nor the marks drawn twice to be taken away.
inline std::vector<const DcCall*> SolidPolylines(const CRecordingDC& dc) {
    std::vector<const DcCall*> out;
    for (const DcCall* call : CallsOf(dc, "Polyline"))
        if (call->penStyle == PS_SOLID && call->points.size() > 2 && call->rop2 != R2_NOTXORPEN)
            out.push_back(call);
    return out;
}

// The traces drawn in one colour.
inline std::vector<const DcCall*> Traces(const CRecordingDC& dc, COLORREF colour) {
    std::vector<const DcCall*> out;
    for (const DcCall* call : SolidPolylines(dc))
        if (call->pen.lopnColor == colour) out.push_back(call);
    return out;
}

inline bool IsVertical(const DcCall& line) {
    return line.points.front().x == line.points.back().x;
}
inline bool IsHorizontal(const DcCall& line) {
    return line.points.front().y == line.points.back().y;
}

// Dotted two-point lines not drawn inverting: the grid (cursor lines invert).
inline std::vector<const DcCall*> GridLines(const CRecordingDC& dc) {
    std::vector<const DcCall*> out;
    for (const DcCall* call : CallsOf(dc, "Polyline"))
        if (call->penStyle == PS_DOT && call->points.size() == 2 && call->rop2 != R2_NOTXORPEN)
            out.push_back(call);
    return out;
}

// The texts drawn, in drawing order.
inline std::vector<std::string> Texts(const CRecordingDC& dc) {
    std::vector<std::string> out;
    for (const DcCall* call : CallsOf(dc, "TextOut")) out.push_back(call->text);
    return out;
}

inline std::set<std::string> TextSet(const CRecordingDC& dc) {
    const std::vector<std::string> texts = Texts(dc);
    return {texts.begin(), texts.end()};
}

inline bool Has(const std::vector<std::string>& texts, std::string_view text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The first call that drew the text, or null.
inline const DcCall* FindText(const CRecordingDC& dc, std::string_view text) {
    for (const DcCall* call : CallsOf(dc, "TextOut"))
        if (call->text == text) return call;
    return nullptr;
}

inline bool HasText(const CRecordingDC& dc, std::string_view text) {
    return FindText(dc, text) != nullptr;
}

// The text without the blanks that pad it to its cell.
inline std::string Trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Whether a text's origin lies in r (left and top edges included).
inline bool StartsIn(const DcCall& text, const RECT& r) {
    if (text.points.empty()) return false;
    const POINT p = text.points[0];
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The texts whose origin lies in r, in drawing order.
inline std::vector<std::string> TextsIn(const CRecordingDC& dc, const RECT& r) {
    std::vector<std::string> out;
    for (const DcCall* call : CallsOf(dc, "TextOut"))
        if (StartsIn(*call, r)) out.push_back(call->text);
    return out;
}

// Where each text was drawn (the last place, where a text stands twice).
inline std::map<std::string, POINT> TextOrigins(const CRecordingDC& dc) {
    std::map<std::string, POINT> at;
    for (const DcCall* call : CallsOf(dc, "TextOut")) at[call->text] = call->points[0];
    return at;
}

// The texts of lines rowHeight pixels high from top down, by (line, x).
inline std::map<std::pair<int, int>, std::string> TextsByRow(const CRecordingDC& dc, int top, int rowHeight) {
    std::map<std::pair<int, int>, std::string> rows;
    for (const DcCall* call : CallsOf(dc, "TextOut"))
        rows[{(call->points[0].y - top) / rowHeight, call->points[0].x}] = call->text;
    return rows;
}

}  // namespace mvxtest
