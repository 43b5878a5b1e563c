// CModuleHolder: holds at most one RO-1 module descriptor, made for a module type code, and the
// list positions its user keeps beside it. The RO-1 editor's dialogs embed one each.
// User-interface thread.
#pragma once

#include <memory>

#include "recorder/module_desc.h"

class CModuleHolder {
public:
    // Clears the holder, then holds the descriptor of the type code (none when it cannot be made).
    void SetType(int typeCode);
    // Deletes the descriptor and sets the list positions back to 0.
    void Clear();

    const CModuleDesc* Desc() const { return desc_.get(); }
    // The lower and upper limit of a range of the held descriptor; 0.0 without one.
    double GetLowerLimit(int rangeIndex) const { return desc_ ? desc_->GetRangeLower(rangeIndex) : 0.0; }
    double GetUpperLimit(int rangeIndex) const { return desc_ ? desc_->GetRangeUpper(rangeIndex) : 0.0; }

    int positions[8] = {};

private:
    std::unique_ptr<CModuleDesc> desc_;
};

// A descriptor's name, "" for a null one: the lists show an empty cell for a missing entry.
inline const char* DescText(const char* name) {
    return name ? name : "";
}
