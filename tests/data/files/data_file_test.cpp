/*
 * Tests writing and reading of measurement files: a header with one record per channel, a block
 * chain, a sample count and then the rows. Helpers build a header and matching rows, and the tests
 * send them through CDataFile, then compare raw bytes or the header read back. The order is open,
 * header, rows, close, and reading a header leaves the stream at the first row. Writing with "wb"
 * leaves the target alone until Close, while "w+b" keeps a growing recording readable. Cut and
 * patched copies of good files show which damage is refused and which is trimmed.
 */
#include "data/files/data_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

// Fills the header with distinct values so that a swapped or shifted field shows up in a
// comparison. The text lengths passed to memcpy include the terminating zero.
DataFileHeader MakeHeader(int channels, int rows) {
    DataFileHeader h;
    std::memcpy(h.id, "MXD", 4);
    // Differs on purpose from the version WriteHeader puts in, so the round trip can see it
    // replaced.
    std::memcpy(h.version, "1.99z", 6);
    h.hardware = 3;
    std::memcpy(h.date, "2026/12/15", 11);
    std::memcpy(h.time, "14:05:09", 9);
    h.triggerNumber = 12;
    h.sequenceNumber = 2;
    h.kind = 0;
    h.samplingRate = 24000.0;
    h.frameSize = 100;
    h.triggerPosition = 40;
    h.postTriggerFrames = 7;
    h.numOfChannel = channels;
    // With no channels the pointer is left alone, so a header without records is tested as well.
    if (channels > 0) h.pDataChannel.reset(new DataChannel[channels]);
    for (int i = 0; i < channels; ++i) {
        DataChannel& c = h.pDataChannel[i];
        c.chanIndex = i;
        // Sizes alternate between 2 and 4, so a reader that assumes one width for all channels
        // would fail.
        c.size = (i % 2) ? 4 : 2;
        c.inputConvA = 0.001 * (i + 1);
        std::strcpy(c.arithmeticInfo.name, "振動");
        c.reserved[0] = static_cast<BYTE>(0xA0 + i);  // reserved bytes travel unchanged
    }
    h.reserved[1011] = 0x5A;
    h.dataCount = rows;
    return h;
}

std::string Rows(const DataFileHeader& h) {
    // The length follows from the header, so channels and dataCount must be set first. With
    // dataCount 0 the result is empty.
    std::string rows(static_cast<std::size_t>(h.RowSize() * h.dataCount), '\0');
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<char>(i * 13 + 1);
    return rows;
}

// Writes a whole data file as the data manager does: header, rows, close.
void WriteFile(const std::string& path, DataFileHeader& h, const std::string& rows, CDataFile& file) {
    // The header is not const because WriteHeader changes its version. A failing ASSERT leaves
    // only this helper, and the calling test carries on with its next line.
    ASSERT_NE(file.Open(path.c_str(), "wb"), nullptr);
    ASSERT_EQ(file.WriteHeader(h), 0);
    ASSERT_EQ(file.WriteData(rows.data(), static_cast<std::int64_t>(rows.size())),
              static_cast<std::int64_t>(rows.size()));
    ASSERT_EQ(file.Close(), 0);
}

TEST(DataFile, HeaderLayoutAndRoundTrip) {
    mvxtest::TempDir dir;
    for (int channels : {0, 1, 3}) {
        DataFileHeader h = MakeHeader(channels, 5);
        std::string rows = Rows(h);
        CDataFile file;
        std::string path = dir.File("T_00012_M002.MXD");
        WriteFile(path, h, rows, file);
        // Writing updates the caller's header too, not just the bytes in the file.
        EXPECT_STREQ(h.version, "2.00a");

        std::string bytes = mvxtest::ReadBytes(path);
        ASSERT_EQ(bytes.size(), CDataFile::FirstRowOffset(channels) + rows.size());
        // The literal is split because "\02" would be read as one octal escape. The explicit
        // length of 10 keeps the embedded zeros in the string.
        EXPECT_EQ(bytes.substr(0, 10), std::string("MXD\0"
                                                   "2.00a\0",
                                                   10));
        EXPECT_EQ(bytes.substr(static_cast<std::size_t>(CDataFile::FirstRowOffset(channels))), rows);
        // The chain follows the channel records and the reserved bytes: with 3 channels it starts
        // at 1083 + 1755 = 2838.
        EXPECT_EQ(bytes.substr(1083 + 585 * channels, 12), std::string(12, '\0'));  // the one empty entry

        DataFileHeader r;
        ASSERT_NE(file.Open(path.c_str(), "rb"), nullptr);
        ASSERT_EQ(file.ReadHeader(r), 0);
        // The stream stands on the first row after the header, so ReadData below needs no seek.
        EXPECT_EQ(file.stream()->Tell(), CDataFile::FirstRowOffset(channels));
        std::string back(rows.size(), '\0');
        EXPECT_EQ(file.ReadData(back.data(), static_cast<std::int64_t>(back.size())),
                  static_cast<std::int64_t>(back.size()));
        EXPECT_EQ(back, rows);
        file.Close();
        EXPECT_STREQ(r.date, "2026/12/15");
        EXPECT_STREQ(r.time, "14:05:09");
        EXPECT_EQ(r.triggerNumber, 12);
        EXPECT_EQ(r.samplingRate, 24000.0);
        EXPECT_EQ(r.triggerPosition, 40);
        EXPECT_EQ(r.numOfChannel, channels);
        EXPECT_EQ(r.dataCount, 5);
        EXPECT_EQ(r.reserved[1011], 0x5A);
        for (int i = 0; i < channels; ++i)
            EXPECT_EQ(std::memcmp(&r.pDataChannel[i], &h.pDataChannel[i], sizeof(DataChannel)), 0);
    }
}

TEST(DataFile, RewriteIsByteIdenticalWithAnUnknownChain) {
    mvxtest::TempDir dir;
    DataFileHeader h = MakeHeader(2, 3);
    std::string rows = Rows(h);
    CDataFile writer;
    std::unique_ptr<char[]> payload(new char[5]);
    std::memcpy(payload.get(), "block", 5);
    // On a fresh file object this also creates the leading entry with key 0, which is why two
    // entries are read back later.
    writer.AddBlock(77, 5, std::move(payload));  // {0,0,77}, {77,5,0}
    WriteFile(dir.File("a.MXD"), h, rows, writer);
    std::string first = mvxtest::ReadBytes(dir.File("a.MXD"));
    // FirstRowOffset already counts one chain entry, so the block adds a second entry of 12 bytes
    // and its 5 payload bytes.
    EXPECT_EQ(first.size(), CDataFile::FirstRowOffset(2) + 17 + rows.size());

    CDataFile reader;
    DataFileHeader r;
    ASSERT_NE(reader.Open(dir.File("a.MXD").c_str(), "rb"), nullptr);
    ASSERT_EQ(reader.ReadHeader(r), 0);
    ASSERT_EQ(reader.chain().entries().size(), 2u);
    EXPECT_EQ(std::string(reader.FindBlock(77), 5), "block");
    std::string back(rows.size(), '\0');
    reader.ReadData(back.data(), static_cast<std::int64_t>(back.size()));
    reader.Close();
    // The chain stays in the reader after Close, so writing through the same object carries block
    // 77 along without the caller knowing about it.
    WriteFile(dir.File("b.MXD"), r, back, reader);
    EXPECT_EQ(mvxtest::ReadBytes(dir.File("b.MXD")), first);

    // An emptied chain is written as the one empty entry and reads back.
    reader.Clear();
    WriteFile(dir.File("c.MXD"), r, back, reader);
    EXPECT_EQ(mvxtest::ReadBytes(dir.File("c.MXD")).size(), CDataFile::FirstRowOffset(2) + rows.size());
    ASSERT_NE(reader.Open(dir.File("c.MXD").c_str(), "rb"), nullptr);
    EXPECT_EQ(reader.ReadHeader(r), 0);
    reader.Close();
}

TEST(DataFile, ACutHeaderFailsAndACutSampleAreaReadsTheWholeRowsItHolds) {
    mvxtest::TempDir dir;
    DataFileHeader h = MakeHeader(2, 3);
    std::string rows = Rows(h);
    CDataFile file;
    WriteFile(dir.File("full.MXD"), h, rows, file);
    std::string full = mvxtest::ReadBytes(dir.File("full.MXD"));
    const std::size_t firstRow = static_cast<std::size_t>(CDataFile::FirstRowOffset(2));
    const std::int64_t row = h.RowSize();
    // Tries each possible length from 0 to one byte short of the full file, so a cut falls inside
    // every field once.
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(mvxtest::WriteBytes(dir.File("cut.MXD"), full.substr(0, cut)));
        // The header starts with one channel, so the null pointer and zero count below prove that
        // a failed read clears old contents.
        DataFileHeader r = MakeHeader(1, 0);
        ASSERT_NE(file.Open(dir.File("cut.MXD").c_str(), "rb"), nullptr);
        if (cut < firstRow) {
            EXPECT_EQ(file.ReadHeader(r), -1);
            EXPECT_EQ(r.pDataChannel, nullptr);
            EXPECT_EQ(r.numOfChannel, 0);
            // The stored count is reported as -1 after a failed read, which keeps it apart from a
            // real count of 0.
            EXPECT_EQ(file.HeaderDataCount(), -1);
        } else {
            ASSERT_EQ(file.ReadHeader(r), 0);
            // Integer division drops the partial row: one byte short of the full three rows gives
            // 2.
            const std::int64_t whole = static_cast<std::int64_t>(cut - firstRow) / row;
            EXPECT_EQ(r.dataCount, whole);  // a partial last row is no row
            // The count as stored in the file remains available, although r.dataCount has been
            // lowered to the rows present.
            EXPECT_EQ(file.HeaderDataCount(), 3);
            EXPECT_EQ(r.numOfChannel, 2);
            std::string back(static_cast<std::size_t>(whole * row), '\0');
            EXPECT_EQ(file.ReadData(back.data(), whole * row), whole * row);
            EXPECT_EQ(back, rows.substr(0, back.size()));
        }
        file.Close();
    }
}

TEST(DataFile, GarbageCountsAreRefusedBeforeAnyAllocation) {
    mvxtest::TempDir dir;
    DataFileHeader h = MakeHeader(1, 2);
    std::string rows = Rows(h);
    CDataFile file;
    WriteFile(dir.File("ok.MXD"), h, rows, file);
    const std::string good = mvxtest::ReadBytes(dir.File("ok.MXD"));
    // Returns a copy of the good file with four bytes replaced, so the cases do not affect one
    // another.
    auto patched = [&](std::size_t at, std::int32_t value) {
        std::string bytes = good;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    // The sample count follows the chain entry: 1083 + 12 = 1095, plus 585 for the one channel
    // record, gives 1680.
    const std::size_t dataCountAt = 1095 + 585;
    // The file counting no rows, so that only the row layout itself can be wrong.
    auto patchedEmpty = [&](std::size_t at, std::int32_t value) {
        // With the count at zero, a check on the total size of the rows would pass, so the length
        // of a single row has to be checked by itself.
        std::string bytes = patched(at, value);
        const std::int32_t none = 0;
        std::memcpy(bytes.data() + dataCountAt, &none, 4);
        return bytes;
    };
    // Offset 67 holds the channel count and 71 starts the first channel record, whose sample size
    // lies 63 bytes in.
    const std::string cases[] = {
        patched(67, 0x7FFFFFFF),       // channel count far beyond the file
        patched(67, -3),               // negative channel count
        patched(71 + 63, -2),          // negative sample size
        patched(71 + 63, 0x40000000),  // rows far beyond the file
        patched(dataCountAt, -1),
        // no rows, but a row longer than the whole file
        patchedEmpty(71 + 63, 0x7FFFFFFF),
    };
    for (const std::string& bytes : cases) {
        ASSERT_TRUE(mvxtest::WriteBytes(dir.File("bad.MXD"), bytes));
        DataFileHeader r;
        ASSERT_NE(file.Open(dir.File("bad.MXD").c_str(), "rb"), nullptr);
        EXPECT_EQ(file.ReadHeader(r), -1);
        // After a refusal the header must not hold a partly read channel array.
        EXPECT_EQ(r.pDataChannel, nullptr);
        file.Close();
        // The same bytes held in memory are checked against their own size.
        ASSERT_NE(file.OpenMemory(bytes), nullptr);
        EXPECT_EQ(file.ReadHeader(r), -1);
        file.Close();
    }
    // A sample count beyond the file's rows is cut to the rows it holds, however large.
    for (const std::int32_t counted : {3, 0x7FFFFFFF}) {
        // The file holds two rows, so both 3 and 0x7FFFFFFF come back as 2, while HeaderDataCount
        // still gives the number stored.
        const std::string bytes = patched(dataCountAt, counted);
        ASSERT_NE(file.OpenMemory(bytes), nullptr);
        DataFileHeader cut;
        ASSERT_EQ(file.ReadHeader(cut), 0);
        EXPECT_EQ(cut.dataCount, 2);
        EXPECT_EQ(file.HeaderDataCount(), counted);
        file.Close();
    }
    // A record that counts no rows yet is a file like any other.
    ASSERT_TRUE(mvxtest::WriteBytes(dir.File("empty.MXD"), patched(dataCountAt, 0)));
    DataFileHeader r;
    ASSERT_NE(file.Open(dir.File("empty.MXD").c_str(), "rb"), nullptr);
    EXPECT_EQ(file.ReadHeader(r), 0);
    file.Close();
    ASSERT_NE(file.OpenMemory(good), nullptr);
    // The same header object is reused here; reading fills it anew from the bytes in memory.
    ASSERT_EQ(file.ReadHeader(r), 0);
    std::string back(rows.size(), '\0');
    EXPECT_EQ(file.ReadData(back.data(), static_cast<std::int64_t>(back.size())),
              static_cast<std::int64_t>(back.size()));
    EXPECT_EQ(back, rows);
    EXPECT_EQ(file.path(), "");
    file.Close();
}

TEST(DataFile, FailedWholeWriteLeavesTheEarlierFile) {
    mvxtest::TempDir dir;
    std::string path = dir.File("T_00001_M001.MXD");
    ASSERT_TRUE(mvxtest::WriteBytes(path, "earlier"));
    DataFileHeader broken = MakeHeader(2, 0);
    // numOfChannel stays 2 while the records are gone, which makes WriteHeader fail partway
    // through an otherwise normal write.
    broken.pDataChannel.reset();  // a count without records cannot be written
    CDataFile file;
    ASSERT_NE(file.Open(path.c_str(), "wb"), nullptr);
    EXPECT_EQ(mvxtest::ReadBytes(path), "earlier");  // nothing touches the target while writing
    EXPECT_EQ(file.WriteHeader(broken), -1);
    // Close reports the earlier write failure and does not put the unfinished file in place of the
    // target.
    EXPECT_EQ(file.Close(), -1);
    EXPECT_EQ(mvxtest::ReadBytes(path), "earlier");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"T_00001_M001.MXD"});  // no temporary file left

    // Without a stream every operation fails quietly.
    EXPECT_EQ(file.WriteHeader(broken), -1);
    // The failed Close has still released the stream, so these calls find nothing open and return
    // -1.
    EXPECT_EQ(file.ReadHeader(broken), -1);
    EXPECT_EQ(file.Flush(), -1);
    EXPECT_EQ(file.Close(), -1);
    EXPECT_FALSE(file.IsOpen());
}

TEST(DataFile, RecordingAppendsRowsAndRewritesTheHeaderInPlace) {
    mvxtest::TempDir dir;
    std::string path = dir.File("rec.MXD");
    DataFileHeader h = MakeHeader(2, 0);
    h.triggerPosition = 0;
    CDataFile rec;
    // Unlike "wb", this mode works on the target path itself, which lets the reader below open it
    // during the recording.
    ASSERT_NE(rec.Open(path.c_str(), "w+b"), nullptr);
    ASSERT_EQ(rec.WriteHeader(h), 0);
    std::string block(static_cast<std::size_t>(h.RowSize() * 4), 'r');
    for (int i = 0; i < 3; ++i) {
        // The rows go in before the header counts them, so the stored count does not run ahead of
        // the data.
        ASSERT_EQ(rec.AppendData(block.data(), static_cast<std::int64_t>(block.size())),
                  static_cast<std::int64_t>(block.size()));
        h.dataCount += 4;
        // Rewriting the header goes back to the start of the file, yet the next AppendData must
        // still add at the end; the final size confirms it.
        ASSERT_EQ(rec.WriteHeader(h), 0);
        // Without the flush, buffered bytes could stay invisible to the second stream opened next.
        ASSERT_EQ(rec.Flush(), 0);
        // Readable at any time while the recording runs.
        CDataFile reader;
        DataFileHeader r;
        ASSERT_NE(reader.Open(path.c_str(), "rb"), nullptr);
        ASSERT_EQ(reader.ReadHeader(r), 0);
        EXPECT_EQ(r.dataCount, h.dataCount);
        reader.Close();
    }
    EXPECT_TRUE(rec.IsOpen());
    EXPECT_EQ(rec.Close(), 0);

    // Rewrite the header in place.
    h.triggerPosition = 99;
    // "r+b" keeps the existing contents, so only the header bytes are replaced.
    ASSERT_NE(rec.Open(path.c_str(), "r+b"), nullptr);
    ASSERT_EQ(rec.WriteHeader(h), 0);
    ASSERT_EQ(rec.Close(), 0);
    std::string bytes = mvxtest::ReadBytes(path);
    // Three blocks of four rows are still there: the new header neither moved nor cut them.
    EXPECT_EQ(bytes.size(), CDataFile::FirstRowOffset(2) + 3 * block.size());
    std::int32_t position;
    // The trigger position is stored at byte 59; memcpy reads it because that offset is not
    // aligned for an int32.
    std::memcpy(&position, bytes.data() + 59, 4);
    EXPECT_EQ(position, 99);
}

TEST(DataFileHeader, CopiesAreDeep) {
    DataFileHeader h = MakeHeader(2, 3);
    std::string rows = Rows(h);
    h.pData.reset(new char[rows.size()]);
    std::memcpy(h.pData.get(), rows.data(), rows.size());
    DataFileHeader c = h;
    // Both headers own their arrays through smart pointers, so a shared address would mean a
    // double delete.
    ASSERT_NE(c.pDataChannel.get(), h.pDataChannel.get());
    // The unary plus hands EXPECT_EQ a temporary value, since the macro takes references and a
    // packed field cannot be bound to one.
    EXPECT_EQ(+c.pDataChannel[1].size, 4);
    EXPECT_EQ(std::string(c.pData.get(), rows.size()), rows);
    // Resetting frees the channel array and restores the defaults, where a trigger position of -1
    // stays distinct from a real position of 0.
    InitDataFileHeader(h);
    EXPECT_EQ(h.pDataChannel, nullptr);
    EXPECT_STREQ(h.date, "0000/00/00");
    EXPECT_EQ(h.triggerPosition, -1);
    EXPECT_EQ(h.samplingRate, 1.0);
}

}  // namespace
