/*
 * Covers a list of file names that is filled by a wildcard search or by hand. A search replaces
 * the list and leaves it sorted, whereas Add only appends, so Sort has to follow when order
 * matters. The tests also pin down the results for a bad index and the cutting of names too long
 * for the fixed buffer.
 */
#include "data/files/data_file_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

std::vector<std::string> Names(CDataFileList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i));
    return out;
}

TEST(DataFileList, FindsMatchesSortedByBytes) {
    mvxtest::TempDir dir;
    for (const char* name : {"T_0002_M001.MXD", "T_0001_V001.MXD", "T_0001_M001.MXD", "t_0003_M001.mxd",
                             "T_0001_M001.MXC", "U_0001_M001.MXD"})
        ASSERT_TRUE(mvxtest::WriteBytes(dir.File(name), "x"));
    ASSERT_TRUE(plat::CreateFolder(dir.File("T_sub.MXD")));

    CDataFileList list;
    // Of the seven items, the .MXC file and the U_ file miss the pattern, which leaves four files
    // and the folder.
    EXPECT_EQ(list.Find(dir.File("T_*.MXD")), 5);
    // Case-insensitive match; folders are listed like files; byte order puts capitals first.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"T_0001_M001.MXD", "T_0001_V001.MXD", "T_0002_M001.MXD",
                                                     "T_sub.MXD", "t_0003_M001.mxd"}));

    // A later search that matches nothing leaves the list empty.
    EXPECT_EQ(list.Find(dir.File("X_*.MXD")), 0);
    EXPECT_EQ(list.GetCount(), 0);
    // A folder that does not exist counts as no match, with the same result of 0.
    EXPECT_EQ(list.Find(dir.File("missing/T_*.MXD")), 0);

    CDataFileList filled(dir.File("U_*").c_str());
    EXPECT_EQ(Names(filled), std::vector<std::string>{"U_0001_M001.MXD"});
}

TEST(DataFileList, ByteOrderOfJapaneseAndPrefixes) {
    CDataFileList list;
    // "表" is 0x95 0x5C, "ｱ" 0xB1, "あ" 0x82 0xA0: as unsigned bytes 0x82 < 0x95 < 0xB1.
    for (const char* name : {"ｱ", "表", "あ", "ab", "a", "B"}) list.Add(name);
    list.Sort();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "a", "ab", "あ", "表", "ｱ"}));
}

TEST(DataFileList, IndexOutOfRangeAndAppend) {
    mvxtest::TempDir dir;
    ASSERT_TRUE(mvxtest::WriteBytes(dir.File("B.MXD"), ""));
    ASSERT_TRUE(mvxtest::WriteBytes(dir.File("C.MXD"), ""));
    CDataFileList list;
    ASSERT_EQ(list.Find(dir.File("*.MXD")), 2);

    // The old text shows that a bad index still writes an empty string to the buffer.
    char buffer[CDataFileList::kBufferSize] = "junk";
    // Valid indexes are 0 and 1, so these two lie just outside either end.
    for (int index : {-1, 2}) {
        EXPECT_EQ(list.GetAt(index), "");
        EXPECT_STREQ(list.GetAt(buffer, index), "");
        EXPECT_EQ(list.RemoveAt(index), -1);
    }
    EXPECT_EQ(list.GetCount(), 2);

    EXPECT_EQ(list.Add("A.MXD"), 0);
    EXPECT_EQ(list.GetAt(2), "A.MXD");  // appended, not sorted
    list.Sort();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A.MXD", "B.MXD", "C.MXD"}));
    // Removal closes the gap, so B.MXD moves down to index 0.
    EXPECT_EQ(list.RemoveAt(0), 0);
    EXPECT_STREQ(list.GetAt(buffer, 0), "B.MXD");
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(DataFileList, LongNameIsCutInsideTheBufferOnACharacterBoundary) {
    CDataFileList list;
    // The single leading byte puts the two-byte characters at odd offsets: 1 + 129 * 2 = 259,
    // while a cut at 260 would leave half a character.
    std::string name = "a";
    for (int i = 0; i < 150; ++i) name += "表";  // 1 + 300 bytes
    list.Add(name);
    // Eight spare bytes filled with 'Z' reveal a write past kBufferSize.
    char buffer[CDataFileList::kBufferSize + 8];
    std::memset(buffer, 'Z', sizeof buffer);
    list.GetAt(buffer, 0);
    std::string got = buffer;
    EXPECT_EQ(got.size(), 259u);  // "a" and 129 whole characters
    EXPECT_EQ(got, name.substr(0, 259));
    EXPECT_EQ(buffer[CDataFileList::kBufferSize], 'Z');
}

}  // namespace
