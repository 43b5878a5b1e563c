// The program's cursors.
#include <iterator>

#include "platform/gui/resources.h"
#include "res/resource_tables.h"
#include "res/resources.h"

namespace {

// An arrow carrying a small sheet: a pane on its way to another.
// clang-format off
const CursorTemplate kCursors[] = {
    {kIdCursorPaneDrag, 0, 0, {
        "X               ",
        "XX              ",
        "X.X             ",
        "X..X            ",
        "X...X           ",
        "X....X          ",
        "X.....X         ",
        "X......X        ",
        "X.......X       ",
        "X....XXXXX      ",
        "X.X..X          ",
        "XX X..X XXXXXXX ",
        "X  X..X X.....X ",
        "    X..XX.....X ",
        "    X..XX.....X ",
        "     XX X.....X ",
        "        X.....X ",
        "        X.....X ",
        "        XXXXXXX ",
    }},
};
// clang-format on

}  // namespace

void RegisterCursors() {
    plat::RegisterCursorTemplates(kCursors, std::size(kCursors));
}
