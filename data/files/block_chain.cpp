/*
 * Keeps a block chain in two parallel vectors, entry i owning payload i, so each change must touch
 * both. Adding and removing maintain the `next` links; reading and writing carry them as stored,
 * and reading uses `next` only to tell whether another entry follows.
 */
#include "data/files/block_chain.h"

void CBlockChain::AddBlock(std::int32_t key, std::int32_t size, std::unique_ptr<char[]> data) {
    // Reading stops at a `next` below 1, so a block added behind another needs a key of at least 1
    // to be found again.
    if (!entries_.empty()) entries_.back().next = key;
    entries_.push_back(BlockEntry{key, size, 0});
    payloads_.push_back(std::move(data));
}

void CBlockChain::AddBlockEntry(BlockEntry& entry, std::unique_ptr<char[]> data) {
    entry.next = 0;
    AddBlock(entry.key, entry.size, std::move(data));
}

bool CBlockChain::RemoveBlock(std::int32_t key) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key != key) continue;
        // With keys 5, 7, 9, removing 7 gives 5 the next 9; removing 9 instead gives 7 the next 0.
        if (i > 0) entries_[i - 1].next = (i + 1 < entries_.size()) ? entries_[i + 1].key : 0;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        payloads_.erase(payloads_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

void CBlockChain::FreeBlocks() {
    entries_.clear();
    payloads_.clear();
}

char* CBlockChain::FindBlock(std::int32_t key) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].key == key) return payloads_[i].get();
    return nullptr;
}

bool CBlockChain::ReadBlocks(plat::File& file) {
    FreeBlocks();
    if (file.Eof()) return true;
    for (;;) {
        BlockEntry entry;
        if (!file.Read(&entry, sizeof entry)) break;
        std::unique_ptr<char[]> data;
        if (entry.size >= 1) {
            std::int64_t size = file.Size();
            std::int64_t at = file.Tell();
            if (size < 0 || at < 0 || entry.size > size - at) break;
            data.reset(new char[static_cast<std::size_t>(entry.size)]);
            if (!file.Read(data.get(), static_cast<std::size_t>(entry.size))) break;
        }
        // Stored only once its payload is complete, which keeps the vectors the same length.
        entries_.push_back(entry);
        payloads_.push_back(std::move(data));
        if (entry.next < 1 || file.Eof()) return true;
    }
    FreeBlocks();
    return false;
}

bool CBlockChain::WriteBlocks(plat::File& file) const {
    if (entries_.empty()) {
        // ReadBlocks brings this back as one entry, so the chain is then no longer empty().
        BlockEntry empty;
        return file.Write(&empty, sizeof empty);
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const BlockEntry& entry = entries_[i];
        if (!file.Write(&entry, sizeof entry)) return false;
        if (entry.size > 0) {
            // An entry added without its payload cannot be written whole.
            if (!payloads_[i] || !file.Write(payloads_[i].get(), static_cast<std::size_t>(entry.size)))
                return false;
        }
    }
    return true;
}
