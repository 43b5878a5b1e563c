// Registries of extra graph kinds beside the built-in ones: view kinds keyed by view type and
// 2D-graph kinds keyed by analysis type. The view set owns one of each; every multi view keeps
// its own copy of the 2D-graph kinds. Entries are held by value; ids are unique in a registry.
// User-interface thread.
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

class CViewGraph;
class CGraph2D;
class CWnd;

struct ViewKindEntry {
    int id = 0;
    std::string name;
    // A new view of the kind (owned by the caller), or null.
    CViewGraph* (*create)(const char* name, BYTE flags, CWnd* hostView) = nullptr;
    void (*copySettings)(CViewGraph* destination, CViewGraph* source) = nullptr;
};

struct GraphKindEntry {
    int id = 0;
    std::string name;
    // A new pane graph of the kind (owned by the caller), or null.
    CGraph2D* (*create)(int paneLayout, int panePosition, CWnd* hostView) = nullptr;
    void (*copySettings)(CGraph2D* destination, CGraph2D* source) = nullptr;
    bool (*canCopy)(CGraph2D* destination, CGraph2D* source) = nullptr;
};

template <class Entry>
class KindRegistry {
public:
    void Clear() { entries_.clear(); }
    // -1 when an entry of the same id is registered.
    int Add(const Entry& entry) {
        if (FindIndex(entry.id) >= 0) return -1;
        entries_.push_back(entry);
        return 0;
    }
    // -1 for an index outside the registry; later entries move up.
    int Remove(int index) {
        if (index < 0 || index >= Count()) return -1;
        entries_.erase(entries_.begin() + index);
        return 0;
    }
    int Count() const { return static_cast<int>(entries_.size()); }
    int FindIndex(int id) const {
        for (int i = 0; i < Count(); ++i) {
            if (entries_[i].id == id) return i;
        }
        return -1;
    }
    const Entry* Find(int id) const {
        const int i = FindIndex(id);
        return i < 0 ? nullptr : &entries_[i];
    }
    const Entry* Get(int index) const { return index < 0 || index >= Count() ? nullptr : &entries_[index]; }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

using ViewKindRegistry = KindRegistry<ViewKindEntry>;
using GraphKindRegistry = KindRegistry<GraphKindEntry>;

// The graph kind a settings or averaging dialog is set up for is the whole view's view type or
// the pane's analysis type (manager/view_types.h), except that a tracking 3-D view takes the
// number just below its variant's pane types (also its first pane type).
inline constexpr int kGraphKindCrTrack3D = 20;
inline constexpr int kGraphKindCbTrack3D = 30;
inline constexpr int kGraphKindFreqTrack3D = 40;
