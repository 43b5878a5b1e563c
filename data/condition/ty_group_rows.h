// The entries of a T-Y display group in use: its count, held to what the group's table holds, so a
// count read from a file never walks past the table.
#pragma once

#include "data/condition/condition_records.h"

inline int TyGroupRows(const TYGroup& group) {
    if (group.numOfYChan < 0) return 0;
    return group.numOfYChan < TYGroup::kMaxChannels ? group.numOfYChan : TYGroup::kMaxChannels;
}
