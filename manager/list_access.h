// Checked access to the data manager's lists: the first record of a key, and erasing and
// getting by index with the index checked against the list.
#pragma once

#include <cstddef>
#include <vector>

namespace dmlist {

// Index of the first record whose key equals id, or -1.
template <class T, class Key>
int FindFirst(const std::vector<T>& list, int id, Key key) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (key(list[i]) == id) return static_cast<int>(i);
    }
    return -1;
}

// Removes the record at index; -1 when the index is out of range.
template <class T>
int EraseAt(std::vector<T>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return -1;
    list.erase(list.begin() + index);
    return 0;
}

template <class T>
T* At(std::vector<T>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

}  // namespace dmlist
