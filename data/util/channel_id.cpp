/*
 * Packs a channel's kind and index into one 32-bit id and converts ids to and from short names.
 * Formatting unpacks the id and looks up its kind in a table indexed by kind. Parsing searches a
 * prefix list of its own, so a new kind has to be entered in both.
 */
#include "data/util/channel_id.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace {

struct KindInfo {
    const char* prefix;
    char letter;
    const char* ext;
};

constexpr KindInfo kKinds[] = {
    {"ch", 'M', ".MXD"}, {"vc", 'V', ".MXD"}, {"rc", 'R', ".MXR"}, {"sc", 'S', ".MXR"}, {"oc", 'O', ".MXD"},
    {"tc", 'T', ".MXR"}, {"uc", 'U', ".MXR"}, {"cc", 'C', ".MXD"}, {"pc", 'P', ".MXR"}, {"qc", 'Q', ".MXR"}};

const KindInfo& Kind(int kind) {
    // Kinds outside the table, negative ones included, share the first entry, so callers need no
    // check.
    if (kind < 0 || kind >= static_cast<int>(std::size(kKinds))) return kKinds[0];
    return kKinds[kind];
}

}  // namespace

std::int32_t MakeChannelId(std::uint32_t kind, std::uint32_t index) {
    // The index must fit in 16 bits, or it would alter the kind; kind 1 with index 3 gives
    // 0x10003.
    return static_cast<std::int32_t>((kind << 16) | index);
}

int GetChannelKind(std::int32_t id) {
    return id >> 16;
}

int GetChannelIndex(std::int32_t id) {
    return static_cast<int>(static_cast<std::uint32_t>(id) & 0xFFFFu);
}

char* GetChannelPrefix(char* out, std::int32_t id) {
    std::strcpy(out, Kind(GetChannelKind(id)).prefix);
    return out;
}

char* FormatChannelName(char* out, std::int32_t id) {
    // Catches -1, the parser's result for no match, which the table fallback would otherwise
    // format as a "ch" name.
    if (id < 0) {
        std::strcpy(out, "Non");
        return out;
    }
    std::sprintf(out, "%s%d", Kind(GetChannelKind(id)).prefix, GetChannelIndex(id));
    return out;
}

std::string FormatChannelName(std::int32_t id) {
    char name[32] = {};
    return FormatChannelName(name, id);
}

std::int32_t ParseChannelName(std::string_view name) {
    if (name.size() < 3) return -1;
    // Prefixes in the order of their kinds 0, 1, 2, 3, 5, 6, 4, 7, 8, 9 as they are tried.
    static constexpr struct {
        const char* prefix;
        int kind;
    } kTried[] = {{"ch", 0}, {"vc", 1}, {"rc", 2}, {"sc", 3}, {"tc", 5},
                  {"uc", 6}, {"oc", 4}, {"cc", 7}, {"pc", 8}, {"qc", 9}};
    int kind = -1;
    for (const auto& t : kTried) {
        if (name.substr(0, 2) == t.prefix) {
            kind = t.kind;
            break;
        }
    }
    if (kind < 0) return -1;
    // Only three characters after the prefix count ("ch1000" is index 100).
    std::string digits(name.substr(2, 3));
    // "vc12" gives 12 | (1 << 16), which is 0x1000C.
    return static_cast<std::int32_t>(std::atoi(digits.c_str()) | (kind << 16));
}

char GetChannelKindLetter(int kind) {
    return Kind(kind).letter;
}

const char* GetChannelKindExtension(int kind) {
    return Kind(kind).ext;
}
