/*
 * Fills view records and looks up how many panes a layout code has, so that a new record starts
 * with a matching count.
 */
#include "graph/core/view_record.h"

#include <cstring>

namespace {
constexpr int kPanesOfLayout[kPaneLayoutCount] = {1, 2, 3, 4, 3, 3, 4, 6, 6};
}

int PaneCountOfLayout(int code) {
    if (code < 0 || code >= kPaneLayoutCount) return -1;
    return kPanesOfLayout[code];
}

void SetViewRecordName(ViewRecord& record, const char* name) {
    // Clearing first leaves a terminator after at most 60 copied bytes, but name must not point
    // into this record.
    std::memset(record.name, 0, sizeof record.name);
    if (!name) return;
    const std::size_t n = strnlen(name, kViewNameSize - 1);
    std::memcpy(record.name, name, n);
}

ViewRecord MakeViewRecord(const char* name, int viewType, int paneLayout, BYTE flags) {
    ViewRecord record{};
    SetViewRecordName(record, name);
    record.viewType = viewType;
    record.paneLayout = paneLayout;
    record.flags = flags;
    record.userValue = 0;
    const int panes = PaneCountOfLayout(paneLayout);
    // Code 9, for example, is stored unchanged with one pane.
    record.paneCount = panes < 0 ? 1 : panes;
    for (int i = 0; i < kViewPaneTypeCount; ++i) record.paneType[i] = -1;
    return record;
}
