// The definition of one view as the views section stores it, its flag bits, the pane-layout
// table shared by the view and pane graphs, and the error record of the graphs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win_types.h"

constexpr int kViewNameSize = 61;  // 60 bytes of text and the terminator
constexpr int kViewPaneTypeCount = 36;

#pragma pack(push, 1)
struct ViewRecord {
    char name[kViewNameSize];
    std::int32_t viewType;
    std::int32_t paneLayout;
    BYTE flags;
    std::int32_t userValue;
    std::int32_t paneCount;
    std::int32_t paneType[kViewPaneTypeCount];
};
#pragma pack(pop)
static_assert(sizeof(ViewRecord) == 222);
static_assert(offsetof(ViewRecord, viewType) == 61);
static_assert(offsetof(ViewRecord, flags) == 69);
static_assert(offsetof(ViewRecord, userValue) == 70);
static_assert(offsetof(ViewRecord, paneCount) == 74);
static_assert(offsetof(ViewRecord, paneType) == 78);

// ViewFlags bits.
enum : BYTE {
    kViewFlagBuiltIn = 0x01,
    kViewFlagNoDelete = 0x02,
    kViewFlagSkip = 0x04,  // passed over by next/previous view
    kViewFlagNotSaved = 0x08,
    kViewFlagFixedLayout = 0x20,
    kViewFlagFixedType = 0x40,  // nor can the view be replaced
};

// Pane layout codes 0 .. 8 and their pane counts; -1 for a code outside the table.
constexpr int kPaneLayoutCount = 9;
int PaneCountOfLayout(int code);

// A record with the name (cut to 60 bytes), type, layout and flags, user value 0, the pane count
// of the layout (1 for a code outside the table) and every pane type -1.
ViewRecord MakeViewRecord(const char* name, int viewType, int paneLayout, BYTE flags);
// Copies at most 60 bytes of the text and zeroes the rest of the field.
void SetViewRecordName(ViewRecord& record, const char* name);

// The last error of a graph's export or similar operation; code 0 is no error.
struct GraphErrorRecord {
    int code = 0;
    std::string text;
};
