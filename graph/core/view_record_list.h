// The view records a view set builds its default views from, at most one per view type, in the
// order the views are built. Owned by its view set; user-interface thread only.
#pragma once

#include <vector>

#include "graph/core/view_record.h"

class CViewRecordList {
public:
    explicit CViewRecordList(std::vector<ViewRecord> records = {});

    void Clear() { records_.clear(); }
    // -1 when a record of the same view type exists.
    int Add(const ViewRecord& record);
    void Set(const std::vector<ViewRecord>& records);
    // -1 for an index outside the list.
    int Remove(int index);
    int Count() const { return static_cast<int>(records_.size()); }
    // -1 when no record has the type.
    int FindIndexByType(int viewType) const;
    const ViewRecord* FindByType(int viewType) const { return Get(FindIndexByType(viewType)); }
    const ViewRecord* Get(int index) const;
    const std::vector<ViewRecord>& entries() const { return records_; }

private:
    std::vector<ViewRecord> records_;
};
