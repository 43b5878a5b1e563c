// Decoding of a sensor's TEDS memory with the built-in sensor table and with a table file.
#include "recorder/teds_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/temp_dir.h"

namespace {

// Zero-filled sensor memory that a test fills field by field. The setters return the object, so
// calls chain on a temporary too; its bytes then last until the end of the full expression, long
// enough for one Decode call.
struct Raw {
    std::uint8_t bytes[CTedsReader::kRawSize] = {};
    // Puts bit i of the value into bit first + i, lowest bit of each byte first. Set(20, 16,
    // 4711), with 4711 = 0x1267, puts 7 in the upper half of byte 2, 0x26 in byte 3 and 1 in the
    // lower half of byte 4. Bits are only ORed in, so setting a field twice would merge both
    // values.
    Raw& Set(int first, int width, std::uint32_t value) {
        for (int i = 0; i < width; ++i) {
            const int bit = first + i;
            if ((value >> i) & 1) bytes[bit / 8] |= static_cast<std::uint8_t>(1 << (bit % 8));
        }
        return *this;
    }
    Raw& Template(int selector, int id) { return Set(72, 2, selector).Set(74, 8, id); }
    // The cast keeps the low 16 bits, so -1 is stored as 0xFFFF and is expected to be decoded as a
    // negative step.
    Raw& Step(int n) { return Set(98, 16, static_cast<std::uint16_t>(n)); }
    // The two bits lie in different bytes: bit 7 of byte 16 and bit 0 of byte 17.
    Raw& Axis(int code) { return Set(135, 2, code); }
};

// A reader whose table file is missing, so only the built-in table answers.
CTedsReader BuiltInReader() {
    CTedsReader reader;
    reader.SetInfoFile("/nonexistent-folder/tedsinfo.csv");
    return reader;
}

TEST(TedsReader, AllZeroBytesDecodeToTheFirstAccelerometerTemplateWithAnUnknownMaker) {
    CTedsReader reader = BuiltInReader();
    Raw raw;
    EXPECT_TRUE(reader.Decode(raw.bytes));
    const TedsInfo& info = reader.GetInfo();
    // valid is 0 after this successful decode and also after the failed one further down, so
    // success is judged by the return value.
    EXPECT_EQ(info.valid, 0);
    EXPECT_EQ(info.maker, "(Manufacturer ID=0)");
    // The middle letter is the 5-bit code added to '@': 0 gives '@' and 3 gives 'C'.
    EXPECT_EQ(info.model, "0-@-00");
    EXPECT_EQ(info.serial, 0);
    EXPECT_EQ(info.calibrationDate, "01/01/98");
    EXPECT_EQ(info.kind, "Accelerometer");
    EXPECT_EQ(info.unit, "V/ms-2");
    EXPECT_DOUBLE_EQ(info.sensitivity, 0.0001);
    EXPECT_EQ(info.templateText, "DES:0   ID:0");
    EXPECT_EQ(info.axis, 1);
}

TEST(TedsReader, UnpacksTheBasicFields) {
    CTedsReader reader = BuiltInReader();
    Raw raw;
    // These fields follow one another without gaps from bit 8 to bit 71, right up to the template
    // selector. The serial number uses all of its 25 bits, so a width that is one bit short would
    // show.
    raw.Set(8, 12, 123).Set(20, 16, 4711).Set(36, 5, 3).Set(41, 6, 7).Set(47, 25, 0x1ABCDEF);
    raw.Set(82, 16, 365).Template(0, 12);
    EXPECT_TRUE(reader.Decode(raw.bytes));
    const TedsInfo& info = reader.GetInfo();
    EXPECT_EQ(info.maker, "(Manufacturer ID=123)");
    EXPECT_EQ(info.model, "4711-C-07");
    EXPECT_EQ(info.serial, 0x1ABCDEF);
    // The date is a day count from 01/01/98; 1998 has 365 days, so day 365 is the first day of
    // 1999.
    EXPECT_EQ(info.calibrationDate, "01/01/99");
    EXPECT_EQ(info.kind, "Microphon");
    EXPECT_EQ(info.unit, "V/Pa");
    EXPECT_EQ(info.templateText, "DES:0   ID:12");
}

TEST(TedsReader, SensitivityStepsScaleTheStartValueByTheTolerance) {
    CTedsReader reader = BuiltInReader();
    EXPECT_TRUE(reader.Decode(Raw().Template(0, 24).Step(0).bytes));
    EXPECT_DOUBLE_EQ(reader.GetInfo().sensitivity, 5.00E-07);
    EXPECT_TRUE(reader.Decode(Raw().Template(0, 24).Step(-1).bytes));
    // The result is start * (1 + tolerance) ^ step. Step -1 with tolerance 0.0003 therefore
    // divides once by 1.0003, and step 2 with tolerance 0.002 below multiplies twice by 1.002.
    EXPECT_DOUBLE_EQ(reader.GetInfo().sensitivity, 5.00E-07 / 1.0003);
    EXPECT_TRUE(reader.Decode(Raw().Template(0, 4).Step(2).bytes));
    EXPECT_DOUBLE_EQ(reader.GetInfo().sensitivity, 5.00E+07 * 1.002 * 1.002);
}

TEST(TedsReader, AxisOnlyForAccelerometerTemplates) {
    struct Case {
        // For accelerometer ids the axis is the code plus one; the last two ids are of other kinds
        // and give 0 whatever the code.
        int templateId, code, axis;
    } cases[] = {{24, 2, 3}, {0, 0, 1}, {3, 1, 2}, {12, 2, 0}, {4, 0, 0}};
    for (const Case& c : cases) {
        CTedsReader reader = BuiltInReader();
        EXPECT_TRUE(reader.Decode(Raw().Template(0, c.templateId).Axis(c.code).bytes));
        EXPECT_EQ(reader.GetInfo().axis, c.axis) << c.templateId << " " << c.code;
    }
    // Code 3 leaves what the record held.
    CTedsReader reader = BuiltInReader();
    // Both decodes must use the same reader: the first stores axis 3, and the second has to leave
    // it there instead of turning code 3 into 4.
    reader.Decode(Raw().Template(0, 24).Axis(2).bytes);
    reader.Decode(Raw().Template(0, 24).Axis(3).bytes);
    EXPECT_EQ(reader.GetInfo().axis, 3);
}

TEST(TedsReader, AKeyMissingFromBothTablesFails) {
    CTedsReader reader = BuiltInReader();
    EXPECT_FALSE(reader.Decode(Raw().Template(0, 8).bytes));
    EXPECT_EQ(reader.GetInfo().valid, 0);
    // The maker text is expected even though the template lookup fails.
    EXPECT_EQ(reader.GetInfo().maker, "(Manufacturer ID=0)");
    EXPECT_FALSE(reader.Decode(Raw().Template(1, 0).bytes));
}

TEST(TedsReader, TableFileLinesOverrideTheBuiltInOnesAsWritten) {
    mvxtest::TempDir dir;
    const std::string path = dir.File("tedsinfo.csv");
    struct Case {
        const char* file;
        int templateId;
        const char* kind;
        const char* unit;
        double sensitivity;
    } cases[] = {
        {"0-0,Probe,2.5,0,V/N\r\n", 0, "Probe", "V/N", 2.5},
        // LF-only line ends: the last field loses its real last character.
        {"0-0,Probe,1.00E-04,0.0001,V/ms-2\n", 0, "Probe", "V/ms-", 1.00E-04},
        // The first line beginning with the key text wins, so 0-11 answers for 0-1.
        {"0-11,Charge,5,0,V/C\r\n0-1,Accel,1,0,V/g\r\n", 1, "Charge", "V/C", 5.0},
        // A line the file lacks comes from the built-in table.
        {"0-0,Probe,2.5,0,V/N\r\n", 25, "Microphon", "V/Pa", 1.00E-07},
        // Extra fields of a microphone preamplifier line are ignored.
        {"0-17,Pre,-40,0.025,dB,1.00E-04,0.0001,V/Pa\r\n", 17, "Pre", "dB", -40.0},
    };
    for (const Case& c : cases) {
        // The cases share one path but each gets a new reader, so nothing decoded for one case
        // remains in the record of the next.
        ASSERT_TRUE(mvxtest::WriteBytes(path, c.file));
        CTedsReader reader;
        reader.SetInfoFile(path);
        // The step field is zero, so the tolerance has no effect and the sensitivity is the third
        // field of the line as written.
        EXPECT_TRUE(reader.Decode(Raw().Template(0, c.templateId).bytes)) << c.file;
        EXPECT_EQ(reader.GetInfo().kind, c.kind) << c.file;
        EXPECT_EQ(reader.GetInfo().unit, c.unit) << c.file;
        EXPECT_DOUBLE_EQ(reader.GetInfo().sensitivity, c.sensitivity) << c.file;
    }
}

TEST(TedsReader, ALineWithoutNumbersGivesNoSensitivity) {
    mvxtest::TempDir dir;
    const std::string path = dir.File("tedsinfo.csv");
    ASSERT_TRUE(mvxtest::WriteBytes(path, "0-0,Probe\r\n"));
    CTedsReader reader;
    reader.SetInfoFile(path);
    // A marker value: a decode that wrote 0 for the absent number would be told apart from one
    // that leaves the field alone.
    reader.GetInfo().sensitivity = 7.0;
    EXPECT_TRUE(reader.Decode(Raw().bytes));
    EXPECT_EQ(reader.GetInfo().valid, 0);
    EXPECT_EQ(reader.GetInfo().kind, "Probe");
    EXPECT_DOUBLE_EQ(reader.GetInfo().sensitivity, 7.0);
}

TEST(TedsReader, PhysicalUnitIsThePartAfterTheFirstSlash) {
    struct Case {
        const char *unit, *out;
    } cases[] = {{"V/C", "C"}, {"dB", "dB"}, {"V/", ""}, {"V/ms-2", "ms-2"}, {"a/b/c", "b/c"}, {"", "kept"}};
    for (const Case& c : cases) {
        // The preset text separates an empty result, as for "V/", from an output left untouched,
        // as for an empty unit.
        std::string out = "kept";
        CTedsReader::ExtractPhysicalUnit(out, c.unit);
        EXPECT_EQ(out, c.out) << c.unit;
    }
}

TEST(TedsReader, BuiltInTableHoldsItsTwentyFourLinesInKeyOrder) {
    const std::string table = BuiltInTedsTable();
    std::size_t lines = 0;
    for (char ch : table) lines += ch == '\n';
    EXPECT_EQ(lines, 24u);
    // The comma closes the key, so a search for 0-1 does not stop at 0-11.
    EXPECT_EQ(table.find("0-8,"), std::string::npos);
    EXPECT_EQ(table.find("0-10,"), std::string::npos);
    // Order matters where the first line beginning with the key text wins: with 0-11 in front, it
    // would answer for 0-1.
    EXPECT_LT(table.find("0-1,"), table.find("0-11,"));
    EXPECT_EQ(FindManufacturer(0), -1);
}

}  // namespace
