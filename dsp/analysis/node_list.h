// Lookups shared by the analysis manager's lists: records found by id, node ids handed out as
// the smallest free one, and the first node equal to a template. Manager's thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/analysis/analysis_nodes.h"

template <typename Record>
std::int32_t IndexOfId(const std::vector<Record>& list, std::int32_t id) {
    if (id < 0) return -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return static_cast<std::int32_t>(i);
    return -1;
}

// The smallest non-negative id not used in the list, so a freed id is given again.
template <typename Record>
std::int32_t NewNodeId(const std::vector<Record>& list) {
    for (std::int32_t id = 0;; ++id)
        if (IndexOfId(list, id) < 0) return id;
}

template <typename Node>
std::int32_t FindEqualNode(const std::vector<Node>& list, const Node& tmpl) {
    if (!tmpl.defined) return -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].defined && SameNode(list[i], tmpl)) return static_cast<std::int32_t>(i);
    return -1;
}

// Appends the template with a new id and no use; returns its index.
template <typename Node>
std::int32_t AppendNode(std::vector<Node>& list, const Node& tmpl) {
    Node node = tmpl;
    node.id = NewNodeId(list);
    node.uses = 0;
    list.push_back(std::move(node));
    return static_cast<std::int32_t>(list.size() - 1);
}

// One more use of the node; the new count, −1 when the id is absent.
template <typename Node>
std::int32_t AddUse(std::vector<Node>& list, std::int32_t id) {
    const std::int32_t i = IndexOfId(list, id);
    if (i < 0) return -1;
    return static_cast<std::int32_t>(++list[i].uses);
}

// Takes one use; true when it was the last one, so the caller frees and erases the node.
template <typename Node>
bool DropUse(std::vector<Node>& list, std::int32_t id) {
    const std::int32_t i = IndexOfId(list, id);
    if (i < 0 || list[i].uses == 0) return false;
    return --list[i].uses == 0;
}

template <typename Node>
void EraseNode(std::vector<Node>& list, std::int32_t id) {
    const std::int32_t i = IndexOfId(list, id);
    if (i >= 0) list.erase(list.begin() + i);
}
