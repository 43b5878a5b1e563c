// The arrays that the condition records own (raw pointer and count, as their layout demands):
// made and released here, in the record layer, and nowhere else.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

// A list's new count and array; the packed records take both by value.
template <class T>
struct RecordArray {
    std::int32_t count;
    T* array;
};

// Releases `old` and gives a fresh array of n records: copies of `records` when given, else
// records with their defaults. n <= 0 gives count 0 and no array.
template <class T>
RecordArray<T> ReplaceRecordArray(T* old, const T* records, std::int32_t n) {
    T* fresh = nullptr;
    if (n > 0) {
        fresh = new T[static_cast<std::size_t>(n)]();
        if (records != nullptr) std::copy_n(records, n, fresh);
    } else {
        n = 0;
    }
    delete[] old;
    return {n, fresh};
}

// Replaces the list (count and array fields) of a packed record by n records, as
// ReplaceRecordArray, and returns the new array from the enclosing function.
#define MVX_RETURN_REPLACED_LIST(record, countField, arrayField, records, n)      \
    do {                                                                          \
        const auto mvxList = ReplaceRecordArray((record).arrayField, records, n); \
        (record).countField = mvxList.count;                                      \
        (record).arrayField = mvxList.array;                                      \
        return mvxList.array;                                                     \
    } while (0)
