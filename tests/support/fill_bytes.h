// Every byte of a record set to one value: a test fills a record so before an initialiser or a
// reader runs, to show that it sets each field whatever the record held.
#pragma once

#include <cstring>
#include <memory>
#include <type_traits>

namespace mvxtest {

template <class Record>
void FillBytes(Record& record, unsigned char value) {
    // The records have default member initialisers, so they are not trivial types, but they are
    // plain bytes on file: overwriting their representation is defined.
    static_assert(std::is_trivially_copyable_v<Record>);
    std::memset(static_cast<void*>(std::addressof(record)), value, sizeof(Record));
}

}  // namespace mvxtest
