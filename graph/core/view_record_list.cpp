/*
 * Keeps view records in a vector in the order given. Add searches for the view type first, while
 * Set and the constructor take a list as it stands, so their callers must keep types unique.
 */
#include "graph/core/view_record_list.h"

#include <utility>

CViewRecordList::CViewRecordList(std::vector<ViewRecord> records) : records_(std::move(records)) {}

int CViewRecordList::Add(const ViewRecord& record) {
    if (FindIndexByType(record.viewType) >= 0) return -1;
    records_.push_back(record);
    return 0;
}

void CViewRecordList::Set(const std::vector<ViewRecord>& records) {
    if (&records == &records_) return;
    records_ = records;
}

int CViewRecordList::Remove(int index) {
    if (index < 0 || index >= Count()) return -1;
    records_.erase(records_.begin() + index);
    return 0;
}

int CViewRecordList::FindIndexByType(int viewType) const {
    for (int i = 0; i < Count(); ++i) {
        if (records_[i].viewType == viewType) return i;
    }
    return -1;
}

const ViewRecord* CViewRecordList::Get(int index) const {
    // The pointer leads into the vector's storage, so a later Add, Set, Remove or Clear can leave
    // it dangling.
    return index < 0 || index >= Count() ? nullptr : &records_[index];
}
