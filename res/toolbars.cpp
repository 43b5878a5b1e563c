// The toolbars (button command ids in order, 0 a separator) and their pictures: one 16 x 15
// glyph per button, drawn here from a few shapes and a small pixel font so that each stays
// legible at that size. Placeholder buttons, which the frame turns into controls, get an
// empty face.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/gui/resources.h"
#include "res/resource_tables.h"
#include "res/resources.h"

namespace {

constexpr int kW = 16;
constexpr int kH = 15;

// A glyph under construction: one character per pixel, named in kColors.
struct Glyph {
    std::array<std::string, kH> rows;
    Glyph() { rows.fill(std::string(kW, 's')); }
    void Set(int x, int y, char c) {
        if (x >= 0 && x < kW && y >= 0 && y < kH)
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = c;
    }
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
        const int half = size / 2;
        for (int i = 0; i <= half; ++i) {
            const int col = dir > 0 ? x + i : x + half - i;
            for (int r = i; r < size - i; ++r) Set(col, y + r, c);
        }
    }
    void Text(int x, int y, const char* text, char c);
};

// A 3 x 5 pixel font of the characters the glyphs use.
const std::map<char, std::array<const char*, 5>>& Font() {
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
    for (const char* p = text; *p != '\0'; ++p, x += 4) {
        const auto it = Font().find(*p);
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
    g.Text(2, 5, text, color);
    return g;
}

// Two letters with a direction arrow: previous (-1) or next (1).
Glyph Step(const char* letter, int dir) {
    Glyph g;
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
    const int heights[] = {12, 11, 10, 8, 5, 2, 5, 8, 10, 11, 12, 12, 11, 12};
    for (int x = 0; x < 14; ++x) g.Set(x + 1, heights[x], 'b');
    g.Fill(6, 1, 6, 13, 'r');
    g.Fill(1, 13, 14, 13, 'k');
    return g;
}

Glyph Blank() {
    return Glyph();
}

std::map<UINT, Glyph> Glyphs() {
    return {
        {57601, Folder(nullptr)},
        {32791, Folder("C")},
        {32793, Folder("T")},
        {32796, Labelled("SET")},
        {32872, Screen(true)},
        {32873, Screen(false)},
        {32799, Trigger(true)},
        {32800, Trigger(false)},
        {32871, Labelled("0+")},
        {32892, Labelled("dB", 'b')},
        {32845, Blank()},
        {32844, Blank()},
        {32882, FrameStep(-1)},
        {32883, FrameStep(1)},
        {32846, Sync()},
        {32906, Pause()},
        {32889, TimeRange()},
        {33018, Cursor()},
        {33019, Labelled("3D", 'b')},
        {32990, Clear()},
        {32856, Blank()},
        {32857, Blank()},
        {32875, Step("F", -1)},
        {32859, Step("F", 1)},
        {32870, Blank()},
        {32874, Step("G", -1)},
        {32868, Step("G", 1)},
        {32867, Labelled("GE")},
        {33123, Sign("G", '+')},
        {33124, Sign("G", '-')},
        {32932, Blank()},
        {32941, Blank()},
        {32936, Step("E", -1)},
        {32937, Step("E", 1)},
        {32938, Play()},
        {32945, Pause()},
        {32940, Stop()},
        {32935, Labelled("X", 'r')},
        {32918, Blank()},
        {32921, Step("V", -1)},
        {32922, Step("V", 1)},
        {32809, Labelled("P", 'b')},
        {32810, Labelled("D", 'b')},
        {32808, Sign("V", '+')},
        {32827, Sign("V", '-')},
        {32919, Blank()},
        {32920, Blank()},
        {32979, Zoom()},
        {32980, Back()},
        {32982, Labelled("Xx2")},
        {32983, Labelled("X/2")},
        {32984, Labelled("Yx2")},
        {32985, Labelled("Y/2")},
        {32986, Labelled("Zx2")},
        {32987, Labelled("Z/2")},
        {33037, Labelled("AS", 'b')},
        {33112, Peak()},
    };
}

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
        {kIdMainToolBar, {57601, 32791, 32793, 0, 32796, 0, 32872, 32873, 0, 32799, 32800, 0, 32871, 32892}},
        {kIdTimeToolBar, {32845, 32844, 32882, 32883, 0, 32846, 32906, 32889, 33018, 33019, 0, 32990}},
        {kIdFileToolBar, {32856, 32857, 0, 32875, 32859}},
        {kIdGroupToolBar, {32870, 32874, 32868, 0, 32867, 33123, 33124}},
        {kIdOutputToolBar, {32932, 32941, 32936, 32937, 0, 32938, 32945, 32940, 0, 32935}},
        {kIdViewToolBar, {32918, 0, 32921, 32922, 0, 32809, 32810}},
        {kIdViewEditToolBar, {32808, 32827, 0, 32919, 0, 32920}},
        {kIdScaleToolBar, {32979, 32980, 0, 32982, 32983, 32984, 32985, 32986, 32987, 0, 33037}},
    };
    return bars;
}

// A bar's picture: its buttons' glyphs side by side (separators have none). The bitmap of a
// bar has the bar's id plus 1000.
BitmapTemplate BarBitmap(UINT id, const std::vector<UINT>& buttons, const std::map<UINT, Glyph>& glyphs) {
    BitmapTemplate bitmap{id, 0, kH, std::vector<std::string>(kH), kColors};
    for (UINT button : buttons) {
        if (button == 0) continue;
        const auto it = glyphs.find(button);
        const Glyph glyph = it != glyphs.end() ? it->second : Glyph();
        for (int r = 0; r < kH; ++r)
            bitmap.rows[static_cast<std::size_t>(r)] += glyph.rows[static_cast<std::size_t>(r)];
        bitmap.width += kW;
    }
    return bitmap;
}

}  // namespace

UINT ToolBarBitmapId(UINT barId) {
    return barId + 1000;
}

void RegisterToolBars() {
    static std::vector<BitmapTemplate> bitmaps;
    static std::vector<ToolBarTemplate> bars;
    if (bars.empty()) {
        const std::map<UINT, Glyph> glyphs = Glyphs();
        for (const BarSpec& spec : Bars()) {
            bitmaps.push_back(BarBitmap(ToolBarBitmapId(spec.id), spec.buttons, glyphs));
            bars.push_back(ToolBarTemplate{spec.id, kW, kH, spec.buttons, {}, ToolBarBitmapId(spec.id)});
        }
        // The data bar's one button has a picture of its own.
        bitmaps.push_back(BarBitmap(kIdBitmapCursorPeak, {33112}, glyphs));
    }
    plat::RegisterBitmapTemplates(bitmaps.data(), bitmaps.size());
    plat::RegisterToolBarTemplates(bars.data(), bars.size());
}
