/*
 * Drops the old descriptor and zeroes the positions before making another.
 */
#include "condition/module_holder.h"

void CModuleHolder::SetType(int typeCode) {
    Clear();
    desc_ = CreateModuleDesc(typeCode);
}

void CModuleHolder::Clear() {
    desc_.reset();
    for (int& position : positions) position = 0;
}
