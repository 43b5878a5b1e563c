/*
 * Keeps one row per toolbar and moves the rows' rectangles and flags between memory and the
 * settings file. DefaultToolBarLayout builds the rows from kLayout; ReadToolBarRects then lays the
 * stored text over them, and WriteToolBarRects writes the same keys back. Reading changes existing
 * rows and adds none, so SetDefaultToolBarLayout has to run before it. A rectangle is found by its
 * own key, whereas the two flag lists are positional and depend on the row order.
 */
#include "app/toolbar_layout.h"

#include "app/mvx_app.h"
#include "app/settings_text.h"
#include "platform/profile.h"
#include "res/command_ids.h"

namespace {

// One default row. It is identified by toggleCommand or, where that is -1, by barResource.
struct LayoutDefault {
    int toggleCommand;
    int barResource;
    int visible;
    RECT rect;
    const char* key;
};

// The row order is also the order of the entries in the two stored flag lists: the third entry
// belongs to the main bar. Moving a row or inserting one in the middle would give stored flags to
// the wrong bars.
constexpr LayoutDefault kLayout[] = {
    {kCmdToggleFileBar, 154, 1, {668, 42, 981, 68}, "FileToolBarRect"},
    {kCmdToggleGroupBar, 155, 1, {2, 66, 208, 92}, "GroupToolBarRect"},
    {kCmdToggleMainBar, 128, 1, {2, 42, 267, 68}, "MainToolBarRect"},
    {kCmdToggleTimeBar, 153, 1, {265, 42, 670, 68}, "TimeToolBarRect"},
    {kCmdToggleViewBar, 199, 1, {206, 66, 441, 92}, "ViewToolBarRect"},
    {kCmdToggleViewEditBar, 201, 1, {439, 66, 748, 92}, "ViewEditToolBarRect"},
    {kCmdToggleScaleBar, 244, 1, {746, 66, 947, 92}, "MagnifyGraphToolBarRect"},
    {kCmdToggleDataBar, -1, 1, {746, 66, 947, 92}, "DataToolBarRect"},
    {-1, 156, 0, {2, 90, 323, 116}, "OutputToolBarRect"},
};

// The rectangles are read and written in this order of toggle commands, then the
// analog-output bar by its resource.
constexpr int kRectOrder[] = {kCmdToggleMainBar,  kCmdToggleTimeBar, kCmdToggleFileBar,
                              kCmdToggleGroupBar, kCmdToggleViewBar, kCmdToggleViewEditBar,
                              kCmdToggleScaleBar, kCmdToggleDataBar};
// Must equal the resource of the row without a toggle command; otherwise RectRows leaves that bar
// out and its rectangle is neither read nor written.
constexpr int kOutputBarResource = 156;

constexpr const char* kSectionFile = "File";

std::string FormatRect(const RECT& r) {
    const int parts[4] = {r.left, r.top, r.right, r.bottom};
    return FormatIntList(parts, 4);
}

RECT ParseRect(std::string_view text, RECT r) {
    int parts[4] = {r.left, r.top, r.right, r.bottom};
    // The parts start with the fallback rectangle's values, so a part that the parse does not
    // write keeps its fallback.
    ParseIntList(text, parts, 4);
    return RECT{parts[0], parts[1], parts[2], parts[3]};
}

// The rows in rectangle order.
std::vector<ToolBarLayoutRow*> RectRows(std::vector<ToolBarLayoutRow>& rows) {
    // The pointers lead into the caller's vector and hold only until it grows or is replaced. A
    // command without a row is skipped.
    std::vector<ToolBarLayoutRow*> ordered;
    for (int command : kRectOrder)
        if (ToolBarLayoutRow* row = FindLayoutRowByCommand(rows, command)) ordered.push_back(row);
    if (ToolBarLayoutRow* row = FindLayoutRowByResource(rows, kOutputBarResource)) ordered.push_back(row);
    return ordered;
}

// The pointer to member selects the field, so one function serves both the visible and the
// floating list.
std::string FlagList(const std::vector<ToolBarLayoutRow>& rows, int ToolBarLayoutRow::*flag) {
    std::vector<int> values;
    for (const ToolBarLayoutRow& row : rows) values.push_back(row.*flag);
    return FormatIntList(values.data(), static_cast<int>(values.size()));
}

void ReadFlagList(std::vector<ToolBarLayoutRow>& rows, int ToolBarLayoutRow::*flag, const std::string& file,
                  const char* key, char defaultDigit) {
    // Builds one default digit per row: three rows and '1' give "1,1,1".
    std::string defaultText;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) defaultText += ',';
        defaultText += defaultDigit;
    }
    std::vector<int> values;
    // The present flags go in first, so an entry that the parse leaves alone keeps its value when
    // the list is copied back by index.
    for (const ToolBarLayoutRow& row : rows) values.push_back(row.*flag);
    ParseIntList(plat::GetProfileString(file, kSectionFile, key, defaultText), values.data(),
                 static_cast<int>(values.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].*flag = values[i];
}

}  // namespace

std::vector<ToolBarLayoutRow> DefaultToolBarLayout() {
    std::vector<ToolBarLayoutRow> rows;
    for (const LayoutDefault& d : kLayout) {
        ToolBarLayoutRow row;
        row.toggleCommand = d.toggleCommand;
        row.barResource = d.barResource;
        row.visible = d.visible;
        row.rect = d.rect;
        // ReadToolBarRects overwrites rect but leaves defaultRect, which goes on serving as the
        // fallback text for a missing key.
        row.defaultRect = d.rect;
        rows.push_back(row);
    }
    return rows;
}

const char* ToolBarRectKey(const ToolBarLayoutRow& row) {
    for (const LayoutDefault& d : kLayout) {
        // A bar with a toggle command is matched by that alone. Without one, -1 is not enough and
        // the resource must agree too: -1 with 156 leads to "OutputToolBarRect".
        if (row.toggleCommand != -1 ? d.toggleCommand == row.toggleCommand
                                    : d.toggleCommand == -1 && d.barResource == row.barResource)
            return d.key;
    }
    return "";
}

// Passing -1 does not mean "none": it finds the first row without a toggle command. The lookup by
// resource treats -1 in the same way.
ToolBarLayoutRow* FindLayoutRowByCommand(std::vector<ToolBarLayoutRow>& rows, int command) {
    for (ToolBarLayoutRow& row : rows)
        if (row.toggleCommand == command) return &row;
    return nullptr;
}

ToolBarLayoutRow* FindLayoutRowByResource(std::vector<ToolBarLayoutRow>& rows, int resource) {
    for (ToolBarLayoutRow& row : rows)
        if (row.barResource == resource) return &row;
    return nullptr;
}

void CMvxApp::SetDefaultToolBarLayout() {
    toolBarLayout = DefaultToolBarLayout();
}

void CMvxApp::ReadToolBarRects() {
    for (ToolBarLayoutRow* row : RectRows(toolBarLayout)) {
        // A missing key yields the default rectangle as text, while the parse itself falls back on
        // the row's current rectangle.
        const std::string text =
            plat::GetProfileString(iniPath, kSectionFile, ToolBarRectKey(*row), FormatRect(row->defaultRect));
        row->rect = ParseRect(text, row->rect);
    }
    // With no stored lists, every bar is visible and none floats.
    ReadFlagList(toolBarLayout, &ToolBarLayoutRow::visible, iniPath, "EnableToolBar", '1');
    ReadFlagList(toolBarLayout, &ToolBarLayoutRow::floating, iniPath, "FloatingToolBar", '0');
}

void CMvxApp::WriteToolBarRects() {
    for (ToolBarLayoutRow* row : RectRows(toolBarLayout))
        WriteSetting(kSectionFile, ToolBarRectKey(*row), FormatRect(row->rect));
    WriteSetting(kSectionFile, "EnableToolBar", FlagList(toolBarLayout, &ToolBarLayoutRow::visible));
    WriteSetting(kSectionFile, "FloatingToolBar", FlagList(toolBarLayout, &ToolBarLayoutRow::floating));
}
