// The toolbars (button command ids in order, 0 a separator) and their pictures: one 16 x 15
// glyph per button, drawn here from a few shapes and a small pixel font so that each stays
// legible at that size. Placeholder buttons, which the frame turns into controls, get an
// empty face.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/gui/resources.h"
#include "res/command_ids.h"
#include "res/resource_tables.h"
#include "res/resources.h"

namespace {

// Builds the button list and the bitmap of each toolbar in memory and registers both with the
// platform. RegisterToolBars drives the work: on its first call Glyphs draws a picture per command
// id, then BarBitmap joins the pictures of each bar in Bars into one strip. The drawing functions
// start from a grey Glyph and paint shapes over one another, so the order of their calls decides
// what stays visible. Pixels are characters until kColors gives them colours. Button order is set
// in Bars alone, and strip and template both follow it.
constexpr int kW = 16;
constexpr int kH = 15;

// A glyph under construction: one character per pixel, named in kColors.
struct Glyph {
    // Indexed rows[y][x], with y growing downward. Each row must stay exactly kW characters long,
    // because BarBitmap appends whole rows and counts kW pixels per button.
    std::array<std::string, kH> rows;
    Glyph() { rows.fill(std::string(kW, 's')); }
    // Points outside the 16 x 15 area are dropped. The other drawing methods rely on this and make
    // no range checks of their own.
    void Set(int x, int y, char c) {
        if (x >= 0 && x < kW && y >= 0 && y < kH)
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = c;
    }
    // Both corners are included, so Fill(1, 3, 6, 4, 'y') paints 6 x 2 pixels. Corners in reverse
    // order paint nothing.
    void Fill(int x0, int y0, int x1, int y1, char c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Set(x, y, c);
    }
    void Frame(int x0, int y0, int x1, int y1, char c) {
        for (int x = x0; x <= x1; ++x) Set(x, y0, c), Set(x, y1, c);
        for (int y = y0; y <= y1; ++y) Set(x0, y, c), Set(x1, y, c);
    }
    // A triangle pointing right (dir 1) or left (-1), `size` pixels high from (x, y).
    void Arrow(int x, int y, int size, int dir, char c) {
        // Column i loses i pixels at the top and at the bottom: size 9 gives half 4 and five
        // columns 9, 7, 5, 3 and 1 pixels high. Use an odd size, since an even one leaves the last
        // column empty.
        const int half = size / 2;
        for (int i = 0; i <= half; ++i) {
            // Either direction covers columns x to x + half. A left arrow has its tip at x and its
            // tall side at x + half.
            const int col = dir > 0 ? x + i : x + half - i;
            for (int r = i; r < size - i; ++r) Set(col, y + r, c);
        }
    }
    void Text(int x, int y, const char* text, char c);
};

// A 3 x 5 pixel font of the characters the glyphs use.
const std::map<char, std::array<const char*, 5>>& Font() {
    // A '#' is painted and other characters leave the pixel as it was. Each shape needs five rows
    // of three characters, because Text reads exactly that many.
    static const std::map<char, std::array<const char*, 5>> font = {
        {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
        {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
        {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
        {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
        {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
        {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'M', {"#.#", "###", "###", "#.#", "#.#"}},
        {'P', {"##.", "#.#", "##.", "#..", "#.."}}, {'S', {".##", "#..", ".#.", "..#", "##."}},
        {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
        {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}}, {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
        {'Z', {"###", "..#", ".#.", "#..", "###"}}, {'x', {"...", "#.#", ".#.", "#.#", "..."}},
        {'/', {"..#", "..#", ".#.", "#..", "#.."}}, {'+', {"...", ".#.", "###", ".#.", "..."}},
        {'-', {"...", "...", "###", "...", "..."}}, {'d', {"..#", "..#", ".##", "#.#", ".##"}},
    };
    return font;
}

void Glyph::Text(int x, int y, const char* text, char c) {
    // A character takes 4 columns, 3 for its shape and 1 for the gap, so "Xx2" from x = 2 covers
    // columns 2 to 12.
    for (const char* p = text; *p != '\0'; ++p, x += 4) {
        const auto it = Font().find(*p);
        // A character missing from the font still uses up its 4 columns, because continue runs the
        // loop's step.
        if (it == Font().end()) continue;
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 3; ++col)
                if (it->second[static_cast<std::size_t>(r)][col] == '#') Set(x + col, y + r, c);
    }
}

Glyph Folder(const char* mark) {
    Glyph g;
    g.Fill(1, 3, 6, 4, 'y');
    g.Fill(1, 5, 14, 13, 'y');
    // The outline must follow the fill, which covers the same edge pixels and would hide it.
    g.Frame(1, 5, 14, 13, 'k');
    if (mark != nullptr) g.Text(6, 7, mark, 'b');
    return g;
}

Glyph Screen(bool start) {
    Glyph g;
    g.Frame(1, 1, 14, 11, 'k');
    g.Fill(2, 2, 13, 10, 'w');
    g.Fill(5, 12, 10, 13, 'k');
    if (start)
        g.Arrow(6, 3, 7, 1, 'g');
    else
        g.Fill(5, 4, 10, 8, 'r');
    return g;
}

Glyph Labelled(const char* text, char color = 'k') {
    Glyph g;
    // Starting at row 5, the five-pixel text leaves five rows free above and below. Three
    // characters fit; a fourth would lose its last column at the right edge.
    g.Text(2, 5, text, color);
    return g;
}

// Two letters with a direction arrow: previous (-1) or next (1).
Glyph Step(const char* letter, int dir) {
    Glyph g;
    // The arrow takes columns 1 to 5 or 9 to 13, and the letter stands behind it, on the side away
    // from the tip.
    if (dir < 0) {
        g.Arrow(1, 3, 9, -1, 'b');
        g.Text(10, 5, letter, 'k');
    } else {
        g.Text(2, 5, letter, 'k');
        g.Arrow(9, 3, 9, 1, 'b');
    }
    return g;
}

Glyph Sign(const char* letter, char sign) {
    Glyph g;
    g.Text(2, 5, letter, 'k');
    // Text reads up to a terminating zero, so the single character needs an array of its own.
    const char text[2] = {sign, '\0'};
    g.Text(9, 5, text, sign == '+' ? 'g' : 'r');
    return g;
}

Glyph Trigger(bool start) {
    Glyph g;
    g.Text(1, 5, "T", 'k');
    if (start)
        g.Arrow(7, 3, 9, 1, 'g');
    else
        g.Fill(7, 4, 13, 10, 'r');
    return g;
}

Glyph Play() {
    Glyph g;
    g.Arrow(4, 2, 11, 1, 'g');
    return g;
}

Glyph Pause() {
    Glyph g;
    g.Fill(4, 3, 6, 11, 'b');
    g.Fill(9, 3, 11, 11, 'b');
    return g;
}

Glyph Stop() {
    Glyph g;
    g.Fill(4, 3, 11, 10, 'r');
    return g;
}

Glyph FrameStep(int dir) {
    Glyph g;
    // The two pictures are exact mirror images, each with the arrow's tip towards the bar.
    if (dir < 0) {
        g.Fill(3, 3, 4, 11, 'k');
        g.Arrow(6, 3, 9, -1, 'b');
    } else {
        g.Arrow(5, 3, 9, 1, 'b');
        g.Fill(11, 3, 12, 11, 'k');
    }
    return g;
}

Glyph Sync() {
    Glyph g;
    g.Frame(1, 2, 14, 6, 'k');
    g.Frame(1, 8, 14, 12, 'k');
    // Drawn last so that the line crosses the borders of both boxes.
    g.Fill(7, 1, 8, 13, 'r');
    return g;
}

Glyph TimeRange() {
    Glyph g;
    g.Fill(1, 7, 14, 7, 'k');
    g.Fill(4, 4, 11, 10, 'b');
    return g;
}

Glyph Cursor() {
    Glyph g;
    g.Fill(7, 1, 8, 13, 'r');
    g.Fill(1, 10, 14, 10, 'k');
    return g;
}

Glyph Clear() {
    Glyph g;
    g.Frame(1, 2, 14, 12, 'k');
    // Each diagonal is two pixels wide. They run through rows 3 to 11 and meet at columns 7 and 8
    // on row 7.
    for (int i = 0; i < 9; ++i)
        g.Set(3 + i, 3 + i, 'r'), g.Set(4 + i, 3 + i, 'r'), g.Set(11 - i, 3 + i, 'r'),
            g.Set(12 - i, 3 + i, 'r');
    return g;
}

Glyph Zoom() {
    Glyph g;
    g.Frame(2, 2, 9, 9, 'k');
    g.Fill(3, 3, 8, 8, 'w');
    for (int i = 0; i < 4; ++i) g.Set(10 + i, 10 + i, 'k'), g.Set(11 + i, 10 + i, 'k');
    return g;
}

Glyph Back() {
    Glyph g;
    g.Arrow(1, 3, 9, -1, 'b');
    g.Fill(6, 6, 13, 8, 'b');
    return g;
}

Glyph Peak() {
    Glyph g;
    // These are row numbers, so a smaller value is higher on the glyph. The top, 2 at index 5,
    // lands in column 6, where the red line is drawn; move both together.
    const int heights[] = {12, 11, 10, 8, 5, 2, 5, 8, 10, 11, 12, 12, 11, 12};
    for (int x = 0; x < 14; ++x) g.Set(x + 1, heights[x], 'b');
    g.Fill(6, 1, 6, 13, 'r');
    g.Fill(1, 13, 14, 13, 'k');
    return g;
}

Glyph Blank() {
    return Glyph();
}

// Two ids may share a drawing, as the two pause commands do, but an id listed twice would keep
// only its first picture.
std::map<UINT, Glyph> Glyphs() {
    return {
        {ID_FILE_OPEN, Folder(nullptr)},
        {kCmdOpenTestCondition, Folder("C")},
        {kCmdOpenTemplate, Folder("T")},
        {kCmdEnvironment, Labelled("SET")},
        {kCmdMonitorStart, Screen(true)},
        {kCmdMonitorStop, Screen(false)},
        {kCmdTriggerStart, Trigger(true)},
        {kCmdTriggerStop, Trigger(false)},
        {kCmdZeroCorrection, Labelled("0+")},
        {kCmdDbCalibration, Labelled("dB", 'b')},
        {kCtlTimeText, Blank()},
        {kCtlTimeSlider, Blank()},
        {kCmdPrevFrame, FrameStep(-1)},
        {kCmdNextFrame, FrameStep(1)},
        {kCmdSyncAllGraphs, Sync()},
        {kCmdPause, Pause()},
        {kCmdTimeRangeBar, TimeRange()},
        {kCmdCursorAlwaysShown, Cursor()},
        {kCmd3DFastDisplay, Labelled("3D", 'b')},
        {kCmdGraphClear, Clear()},
        {kCtlTriggerText, Blank()},
        {kCtlFileSlot, Blank()},
        {kCmdPreviousFile, Step("F", -1)},
        {kCmdNextFile, Step("F", 1)},
        {kCtlGroupSlot, Blank()},
        {kCmdPrevGroup, Step("G", -1)},
        {kCmdNextGroup, Step("G", 1)},
        {kCmdGroupSettings, Labelled("GE")},
        {kCmdAddGroup, Sign("G", '+')},
        {kCmdDeleteGroup, Sign("G", '-')},
        {kCtlModeSlot, Blank()},
        {kCtlOutputEventSlot, Blank()},
        {kCmdOutputPrevEvent, Step("E", -1)},
        {kCmdOutputNextEvent, Step("E", 1)},
        {kCmdOutputPlay, Play()},
        {kCmdOutputPause, Pause()},
        {kCmdOutputStop, Stop()},
        {kCmdOutputEnd, Labelled("X", 'r')},
        {kCtlViewCombo, Blank()},
        {kCmdPrevView, Step("V", -1)},
        {kCmdNextView, Step("V", 1)},
        {kCmdParameterSettings, Labelled("P", 'b')},
        {kCmdDisplaySettings, Labelled("D", 'b')},
        {kCmdAddView, Sign("V", '+')},
        {kCmdDeleteView, Sign("V", '-')},
        {kCtlSplitCombo, Blank()},
        {kCtlGraphCombo, Blank()},
        {kCmdZoom, Zoom()},
        {kCmdZoomBack, Back()},
        {kCmdXAxisDouble, Labelled("Xx2")},
        {kCmdXAxisHalf, Labelled("X/2")},
        {kCmdYAxisDouble, Labelled("Yx2")},
        {kCmdYAxisHalf, Labelled("Y/2")},
        {kCmdZAxisDouble, Labelled("Zx2")},
        {kCmdZAxisHalf, Labelled("Z/2")},
        {kCmdAutoScale, Labelled("AS", 'b')},
        {kCmdCursorPeak, Peak()},
    };
}

// Must list every character the drawing functions use. It is filled during start-up, so
// RegisterToolBars must not run from another file's static initialiser, where this list could
// still be empty.
const std::vector<std::pair<char, COLORREF>> kColors = {
    {'s', RGB(192, 192, 192)}, {'k', RGB(0, 0, 0)},   {'w', RGB(255, 255, 255)}, {'r', RGB(200, 0, 0)},
    {'g', RGB(0, 150, 0)},     {'b', RGB(0, 0, 200)}, {'y', RGB(240, 210, 90)},
};

struct BarSpec {
    UINT id;
    std::vector<UINT> buttons;
};

const std::vector<BarSpec>& Bars() {
    static const std::vector<BarSpec> bars = {
        {kIdMainToolBar,
         {ID_FILE_OPEN, kCmdOpenTestCondition, kCmdOpenTemplate, 0, kCmdEnvironment, 0, kCmdMonitorStart,
          kCmdMonitorStop, 0, kCmdTriggerStart, kCmdTriggerStop, 0, kCmdZeroCorrection, kCmdDbCalibration}},
        {kIdTimeToolBar,
         {kCtlTimeText, kCtlTimeSlider, kCmdPrevFrame, kCmdNextFrame, 0, kCmdSyncAllGraphs, kCmdPause,
          kCmdTimeRangeBar, kCmdCursorAlwaysShown, kCmd3DFastDisplay, 0, kCmdGraphClear}},
        {kIdFileToolBar, {kCtlTriggerText, kCtlFileSlot, 0, kCmdPreviousFile, kCmdNextFile}},
        {kIdGroupToolBar,
         {kCtlGroupSlot, kCmdPrevGroup, kCmdNextGroup, 0, kCmdGroupSettings, kCmdAddGroup, kCmdDeleteGroup}},
        {kIdOutputToolBar,
         {kCtlModeSlot, kCtlOutputEventSlot, kCmdOutputPrevEvent, kCmdOutputNextEvent, 0, kCmdOutputPlay,
          kCmdOutputPause, kCmdOutputStop, 0, kCmdOutputEnd}},
        {kIdViewToolBar,
         {kCtlViewCombo, 0, kCmdPrevView, kCmdNextView, 0, kCmdParameterSettings, kCmdDisplaySettings}},
        {kIdViewEditToolBar, {kCmdAddView, kCmdDeleteView, 0, kCtlSplitCombo, 0, kCtlGraphCombo}},
        {kIdScaleToolBar,
         {kCmdZoom, kCmdZoomBack, 0, kCmdXAxisDouble, kCmdXAxisHalf, kCmdYAxisDouble, kCmdYAxisHalf,
          kCmdZAxisDouble, kCmdZAxisHalf, 0, kCmdAutoScale}},
    };
    return bars;
}

// A bar's picture: its buttons' glyphs side by side (separators have none). The bitmap of a
// bar has the bar's id plus 1000.
BitmapTemplate BarBitmap(UINT id, const std::vector<UINT>& buttons, const std::map<UINT, Glyph>& glyphs) {
    // The width starts at 0 and grows with each button. The file bar has four buttons and one
    // separator, which gives a strip 64 x 15 pixels.
    BitmapTemplate bitmap{id, 0, kH, std::vector<std::string>(kH), kColors};
    for (UINT button : buttons) {
        if (button == 0) continue;
        const auto it = glyphs.find(button);
        // A button without a picture gets a plain grey face instead of being skipped, which would
        // shift the pictures of all later buttons.
        const Glyph glyph = it != glyphs.end() ? it->second : Glyph();
        for (int r = 0; r < kH; ++r)
            bitmap.rows[static_cast<std::size_t>(r)] += glyph.rows[static_cast<std::size_t>(r)];
        bitmap.width += kW;
    }
    return bitmap;
}

}  // namespace

// The bitmap and the bar template both take the id from here, which keeps them paired.
UINT ToolBarBitmapId(UINT barId) {
    return barId + 1000;
}

void RegisterToolBars() {
    // Static, so the arrays passed below outlive this call.
    static std::vector<BitmapTemplate> bitmaps;
    static std::vector<ToolBarTemplate> bars;
    // Later calls skip the building and register the same arrays again. The vectors are complete
    // before data() is taken, since push_back can move their elements.
    if (bars.empty()) {
        const std::map<UINT, Glyph> glyphs = Glyphs();
        for (const BarSpec& spec : Bars()) {
            bitmaps.push_back(BarBitmap(ToolBarBitmapId(spec.id), spec.buttons, glyphs));
            bars.push_back(ToolBarTemplate{spec.id, kW, kH, spec.buttons, {}, ToolBarBitmapId(spec.id)});
        }
        // The data bar's one button has a picture of its own.
        bitmaps.push_back(BarBitmap(kIdBitmapCursorPeak, {kCmdCursorPeak}, glyphs));
    }
    plat::RegisterBitmapTemplates(bitmaps.data(), bitmaps.size());
    plat::RegisterToolBarTemplates(bars.data(), bars.size());
}
