// The chain of tagged blocks that test-condition, data and resampled-data files carry behind
// their fixed parts: 12-byte entries {key, size, next}, each followed by `size` payload bytes;
// the entry whose next is below 1 is the last. The program adds no blocks of its own, but keeps
// every chain it reads and writes it back unchanged.
//
// CBlockChain owns its entries and their payloads; one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/file.h"

#pragma pack(push, 1)
struct BlockEntry {
    std::int32_t key = 0;
    std::int32_t size = 0;
    std::int32_t next = 0;
};
#pragma pack(pop)
static_assert(sizeof(BlockEntry) == 12);

class CBlockChain {
public:
    // Starts empty; the file classes add the one empty entry {0, 0, 0} themselves.
    CBlockChain() = default;

    // Appends {key, size, 0} with its payload (owned from now on); the last entry so far is
    // linked to it.
    void AddBlock(std::int32_t key, std::int32_t size, std::unique_ptr<char[]> data);
    // The same with the entry's key and size; the caller's entry gets next 0.
    void AddBlockEntry(BlockEntry& entry, std::unique_ptr<char[]> data);
    // Removes the first entry with `key`, relinking the one before it; false when none has it.
    bool RemoveBlock(std::int32_t key);
    void FreeBlocks();
    // Payload of the first entry with `key`; null when none has it or its payload is empty.
    char* FindBlock(std::int32_t key);

    // Reads a chain at the file position, replacing this one. A payload larger than what the
    // file still holds is refused before anything is allocated. False on failure, and the
    // chain is then empty.
    bool ReadBlocks(plat::File& file);
    // Writes the chain at the file position; an empty chain as the single entry {0, 0, 0}, so
    // that whatever follows it can be found again.
    bool WriteBlocks(plat::File& file) const;

    const std::vector<BlockEntry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<BlockEntry> entries_;
    std::vector<std::unique_ptr<char[]>> payloads_;  // one per entry, null for no payload
};
