// Dialog templates: the program's dialogs described as tables (res/), in dialog units of the
// template's font, as the dialog editor of the original resources laid them out. The tables
// are registered once at start; CDialog looks them up by id.
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

enum class DlgItemKind {
    Static,
    Edit,
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    ComboBox,
    ListBox,
    ListView,
    TreeView,
    Tab,
    Spin,
    Slider,
    Progress,
    ScrollBar,
    // A window of a class registered with RegisterClass, named by the item's className.
    Custom,
};

// Control styles the layer honours.
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_AUTO3STATE = 0x0006;
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_NUMBER = 0x2000;
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
constexpr DWORD TBS_VERT = 0x0002;
constexpr DWORD SBS_VERT = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_HORZ = 0x0040;

struct DlgItemTemplate {
    DlgItemKind kind = DlgItemKind::Static;
    int id = -1;
    std::string text;                  // CP932
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    DWORD style = 0;
    std::string className;  // Custom items
};

struct DlgTemplate {
    UINT id = 0;
    std::string caption;  // CP932
    int cx = 0, cy = 0;   // dialog units
    std::string fontFace = "ＭＳ Ｐゴシック";
    int fontPoints = 9;
    std::vector<DlgItemTemplate> items;
    // WS_CHILD: a page that lives inside its parent window (a tab's page) instead of a window
    // of its own.
    DWORD style = 0;
};

namespace plat {
// Makes the templates findable by id; the table must outlive every dialog built from it.
void RegisterDialogTemplates(const DlgTemplate* templates, std::size_t count);
const DlgTemplate* FindDialogTemplate(UINT id);
}  // namespace plat
