/*
 * Exercises a chain of keyed blocks in memory and on a stream. In the stream all entries come
 * first, each naming the key of the next, and the payloads follow; a next of 0 ends the entries.
 * The tests check the links after adding and removing, compare the written bytes with hand-built
 * ones, and feed damaged chains to the reader.
 */
#include "data/files/block_chain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

// The buffer gets no terminating zero, so payloads are compared through std::string(pointer,
// length).
std::unique_ptr<char[]> Bytes(const std::string& s) {
    std::unique_ptr<char[]> p(new char[s.size()]);
    std::memcpy(p.get(), s.data(), s.size());
    return p;
}

std::string Entry(std::int32_t key, std::int32_t size, std::int32_t next) {
    BlockEntry e{key, size, next};
    return std::string(reinterpret_cast<const char*>(&e), sizeof e);
}

TEST(BlockChain, LinksRemovesAndFinds) {
    CBlockChain chain;
    chain.AddBlock(0, 0, nullptr);
    chain.AddBlock(7, 3, Bytes("abc"));
    BlockEntry nine{9, 2, 55};
    chain.AddBlockEntry(nine, Bytes("xy"));
    // The caller's entry is changed too: its next goes from 55 to 0, because a newly added block
    // ends the chain.
    EXPECT_EQ(nine.next, 0);
    ASSERT_EQ(chain.entries().size(), 3u);
    EXPECT_EQ(chain.entries()[0].next, 7);
    EXPECT_EQ(chain.entries()[1].next, 9);
    EXPECT_EQ(chain.entries()[2].next, 0);
    EXPECT_EQ(std::string(chain.FindBlock(7), 3), "abc");
    EXPECT_EQ(chain.FindBlock(0), nullptr);  // no payload
    // An absent key gives the same null as a block without payload, so null alone does not tell
    // the two apart.
    EXPECT_EQ(chain.FindBlock(4), nullptr);

    EXPECT_FALSE(chain.RemoveBlock(4));
    EXPECT_EQ(chain.entries().size(), 3u);
    EXPECT_TRUE(chain.RemoveBlock(7));  // middle: 0 now leads to 9
    EXPECT_EQ(chain.entries()[0].next, 9);
    EXPECT_TRUE(chain.RemoveBlock(9));  // last: 0 becomes the end
    ASSERT_EQ(chain.entries().size(), 1u);
    EXPECT_EQ(chain.entries()[0].next, 0);
}

TEST(BlockChain, ReadsBackWhatItWroteAndAnEmptyChainAsOneEntry) {
    mvxtest::TempDir dir;
    std::string path = dir.File("chain.bin");
    {
        CBlockChain chain;
        chain.AddBlock(0, 0, nullptr);
        chain.AddBlock(5, 3, Bytes("pqr"));
        plat::File f;
        ASSERT_TRUE(f.Open(path, "wb"));
        ASSERT_TRUE(chain.WriteBlocks(f));
        CBlockChain empty;
        ASSERT_TRUE(empty.WriteBlocks(f));  // {0, 0, 0}
        ASSERT_TRUE(f.Write("TAIL", 4));
    }
    EXPECT_EQ(mvxtest::ReadBytes(path), Entry(0, 0, 5) + Entry(5, 3, 0) + "pqr" + Entry(0, 0, 0) + "TAIL");

    plat::File f;
    ASSERT_TRUE(f.Open(path, "rb"));
    CBlockChain chain;
    ASSERT_TRUE(chain.ReadBlocks(f));
    ASSERT_EQ(chain.entries().size(), 2u);
    EXPECT_EQ(std::string(chain.FindBlock(5), 3), "pqr");
    // A second read replaces what the chain held: two entries give way to the single one of the
    // empty chain.
    ASSERT_TRUE(chain.ReadBlocks(f));
    ASSERT_EQ(chain.entries().size(), 1u);
    char tail[4];
    ASSERT_TRUE(f.Read(tail, 4));  // the reader stops right behind the chain
    EXPECT_EQ(std::string(tail, 4), "TAIL");
}

TEST(BlockChain, RefusesShortAndOversizedChains) {
    mvxtest::TempDir dir;
    // The first entry names key 5 as next, so a second entry must follow. The last case offers
    // only 3 of its 12 bytes.
    const std::string cases[] = {
        Entry(0, 0, 5) + Entry(5, 3, 0) + "pq",    // payload cut short
        Entry(0, 0, 5) + Entry(5, 0x7FFFFFFF, 0),  // payload larger than the file
        Entry(0, 0, 5) + "abc",                    // entry cut short
    };
    for (const std::string& bytes : cases) {
        ASSERT_TRUE(mvxtest::WriteBytes(dir.File("c.bin"), bytes));
        plat::File f;
        ASSERT_TRUE(f.Open(dir.File("c.bin"), "rb"));
        CBlockChain chain;
        // The chain starts filled, so empty() below shows that a failed read also drops the
        // earlier contents.
        chain.AddBlock(0, 0, nullptr);
        EXPECT_FALSE(chain.ReadBlocks(f));
        EXPECT_TRUE(chain.empty());
    }
}

}  // namespace
