/*
 * Unpacks the bit fields of a sensor's raw memory and turns them into a readable record. Decode
 * drives it all: it copies the bytes, extracts the fields, writes the maker, model, serial number
 * and date, then looks up the row keyed by selector and template to get the kind, unit and
 * sensitivity constants. The info file is read anew in each Decode and asked before the built-in
 * table, so SetInfoFile must be called before the Decode it is meant for. The record is a member
 * that the next Decode writes over.
 */
#include "recorder/teds_reader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/file.h"

namespace {

// Bits numbered from the least significant bit of byte 0 upwards.
int GetBits(const std::uint8_t* raw, int first, int width) {
    // A field may cross byte borders, and its first bit becomes bit 0 of the result. With first 8
    // and width 12, byte 1 gives bits 0 to 7 and the low half of byte 2 gives bits 8 to 11. The
    // width must not exceed 32, the size of value.
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        const int bit = first + i;
        if ((raw[bit / 8] >> (bit % 8)) & 1) value |= 1u << i;
    }
    return static_cast<int>(value);
}

struct Manufacturer {
    int id;
    const char* name;
};

// IEEE 1451.4 manufacturer ids with their makers. The registry's names are not part of this
// edition's sources: every id reads as unknown until the table is filled.
const Manufacturer kManufacturers[] = {{-1, nullptr}};

// Row order matters, because LookupTemplate takes the first row that begins with the key: "0-1"
// has to stand before "0-11" to "0-19", and "0-2" before "0-20" to "0-25". Each row also needs its
// CR, since the lookup cuts one character off the last field.
const char kBuiltInTable[] =
    "0-0,Accelerometer,1.00E-04,0.0001,V/ms-2\r\n"
    "0-1,Accelerometer,1.00E-04,0.0001,V/ms-2\r\n"
    "0-2,Accelerometer,1.00E-04,0.0001,V/ms-2\r\n"
    "0-3,Accelerometer,1.00E-04,0.0001,V/ms-2\r\n"
    "0-4,Charge Amplifier,5.00E+07,0.001,V/C\r\n"
    "0-5,Charge Amplifier,5.00E+07,0.001,V/C\r\n"
    "0-6,Charge Amplifier,5.00E+07,0.001,V/C\r\n"
    "0-7,Charge Amplifier,5.00E+07,0.001,V/C\r\n"
    "0-9,Charge Amplifier,5.00E+07,0.001,V/C\r\n"
    "0-11,Charge Amplifier,5.00E+07,0.001,V/C\r\n"
    "0-12,Microphon,1.00E-04,0.0001,V/Pa\r\n"
    "0-13,Microphon,1.00E-04,0.0001,V/Pa\r\n"
    "0-14,Microphon,1.00E-04,0.0001,V/Pa\r\n"
    "0-15,Microphon,1.00E-04,0.0001,V/Pa\r\n"
    "0-16,Microphon Preamplifier,-40,0.025,dB\r\n"
    "0-17,Microphon Preamplifier (Microphon),-40,0.025,dB,1.00E-04,0.0001,V/Pa\r\n"
    "0-18,Microphon Preamplifier,-40,0.025,dB\r\n"
    "0-19,Microphon Preamplifier (Microphon),-40,0.025,dB,1.00E-04,0.0001,V/Pa\r\n"
    "0-20,Microphon Preamplifier,-40,0.025,dB\r\n"
    "0-21,Microphon Preamplifier (Microphon),-40,0.025,dB,1.00E-04,0.0001,V/Pa\r\n"
    "0-22,Microphon Preamplifier,-40,0.025,dB\r\n"
    "0-23,Microphon Preamplifier (Microphon),-40,0.025,dB,1.00E-04,0.0001,V/Pa\r\n"
    "0-24,Accelerometer,5.00E-07,0.00015,V/ms-2\r\n"
    "0-25,Microphon,1.00E-07,0.0001,V/Pa\r\n";

std::string Format(const char* format, auto... args) {
    // Longer results are cut to 127 characters. The arguments go straight to snprintf, so each
    // must be a plain value that fits its format specifier.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

}  // namespace

int FindManufacturer(int id) {
    for (int i = 0; kManufacturers[i].id != -1; ++i) {
        if (kManufacturers[i].id == id) return i;
    }
    return -1;
}

const char* ManufacturerName(int index) {
    // Leaves out the end row with id -1. The -1 of FindManufacturer also yields null, which lets
    // Decode chain the two calls.
    const int count = static_cast<int>(std::size(kManufacturers)) - 1;
    return index >= 0 && index < count ? kManufacturers[index].name : nullptr;
}

const char* BuiltInTedsTable() {
    return kBuiltInTable;
}

CTedsReader::CTedsReader() : infoFile_("tedsinfo.csv") {}

void CTedsReader::ExtractPhysicalUnit(std::string& out, const std::string& unit) {
    if (unit.empty()) return;
    const std::size_t slash = unit.find('/');
    out = slash == std::string::npos ? unit : unit.substr(slash + 1);
}

bool CTedsReader::ReadInfoFile(std::string& text) const {
    plat::File file;
    // Binary mode keeps the CR characters that LookupTemplate counts on.
    if (!file.Open(infoFile_, "rb")) return false;
    const std::int64_t size = file.Size();
    if (size < 0) return false;
    text.resize(static_cast<std::size_t>(size));
    // An empty file counts as read; the lookup then finds no row in it and Decode goes on to the
    // built-in table.
    return size == 0 || file.Read(text.data(), text.size());
}

bool CTedsReader::LookupTemplate(const std::string& text, const std::string& key, TableLine& line) {
    // Fields that the row lacks keep the default -1.0, which Decode tests for, and nothing is left
    // from an earlier lookup.
    line = TableLine{};
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view row(text.data() + start, end - start);
        // Advanced before the key test, so that skipping a row still moves on to the next one.
        start = end + 1;
        if (row.substr(0, key.size()) != key) continue;
        // Fields after the key; the last field of the line loses the line's last character
        // (the CR of its CR LF end).
        std::size_t comma = row.find(',');
        int field = 0;
        while (comma != std::string_view::npos) {
            const std::size_t next = row.find(',', comma + 1);
            std::string value(row.substr(
                comma + 1, next == std::string_view::npos ? std::string_view::npos : next - comma - 1));
            if (next == std::string_view::npos && !value.empty()) value.pop_back();
            switch (field++) {
                case 0:
                    line.kind = value;
                    break;
                case 1:
                    line.startValue = std::atof(value.c_str());
                    break;
                case 2:
                    line.tolerance = std::atof(value.c_str());
                    break;
                case 3:
                    line.unit = value;
                    break;
                // Anything after the unit is ignored: row "0-17" yields -40, 0.025 and "dB", and
                // its second group for V/Pa is not used.
                default:
                    break;
            }
            comma = next;
        }
        return true;
    }
    return false;
}

bool CTedsReader::Decode(const std::uint8_t* raw) {
    // The caller must supply kRawSize bytes. They are copied, so its buffer is not needed after
    // the call.
    for (int i = 0; i < kRawSize; ++i) raw_[i] = raw[i];
    manufacturerId_ = GetBits(raw_, 8, 12);
    modelNumber_ = GetBits(raw_, 20, 16);
    versionLetter_ = GetBits(raw_, 36, 5);
    versionNumber_ = GetBits(raw_, 41, 6);
    serialNumber_ = GetBits(raw_, 47, 25);
    selector_ = GetBits(raw_, 72, 2);
    templateId_ = GetBits(raw_, 74, 8);
    calibrationDays_ = GetBits(raw_, 82, 16);
    // The 16 bits are a signed number: the cast turns 65535 into -1, so steps can also lower the
    // sensitivity.
    sensitivityStep_ = static_cast<std::int16_t>(GetBits(raw_, 98, 16));
    axisCode_ = GetBits(raw_, 135, 2);

    // A maker outside the table has no name.
    if (const char* maker = ManufacturerName(FindManufacturer(manufacturerId_))) {
        info_.maker = maker;
        info_.valid = 1;
    } else {
        info_.maker = Format("(Manufacturer ID=%d)", manufacturerId_);
        info_.valid = 0;
    }
    // Letter 1 becomes 'A' and 26 becomes 'Z'. Model 100 with letter 1 and version 5 reads
    // "100-A-05".
    info_.model = Format("%d-%c-%02d", modelNumber_, static_cast<char>(64 + versionLetter_), versionNumber_);
    info_.serial = serialNumber_;

    std::tm base{};
    // The day count starts at 1 January 1998, as tm_year counts from 1900; a count of 31 gives 1
    // February 1998.
    base.tm_year = 98;
    base.tm_mon = 0;
    base.tm_mday = 1;
    base.tm_isdst = -1;
    const std::time_t when = std::mktime(&base) + static_cast<std::time_t>(calibrationDays_) * 86400;
    // Zeroed so that the date stays an empty text when localtime fails.
    char date[64] = {};
    if (const std::tm* local = std::localtime(&when)) std::strftime(date, sizeof date, "%x", local);
    info_.calibrationDate = date;

    const std::string key = Format("%d-%d", selector_, templateId_);
    TableLine line;
    std::string fileText;
    // A row in the file takes precedence over the built-in row with the same key. The text is
    // searched only after a complete read.
    bool found = ReadInfoFile(fileText) && LookupTemplate(fileText, key, line);
    if (!found) found = LookupTemplate(kBuiltInTable, key, line);
    if (!found) {
        info_.valid = 0;
        return false;
    }
    info_.kind = line.kind;
    info_.unit = line.unit;
    info_.startValue = line.startValue;
    info_.tolerance = line.tolerance;
    info_.templateText = Format("DES:%d   ID:%d", selector_, templateId_);
    // Both constants at -1.0 mean that the row gave no usable numbers, so no sensitivity is
    // computed from them.
    if (line.startValue == -1.0 && line.tolerance == -1.0) {
        info_.valid = 0;
    } else {
        // Each step multiplies the value by 1 + 2 * tolerance. For template 0 (1.00E-04, 0.0001),
        // step 0 gives 1.00E-04 and step 1000 gives about 1.221E-04.
        info_.sensitivity = line.startValue * std::pow(1.0 + 2.0 * line.tolerance, sensitivityStep_);
    }
    // These are the accelerometer rows of the built-in table. Their axis codes 0, 1 and 2 become
    // 1, 2 and 3, because 0 in the record means no axis.
    if (selector_ == 0 && (templateId_ < 4 || templateId_ == 24)) {
        if (axisCode_ <= 2) info_.axis = axisCode_ + 1;
    } else {
        info_.axis = 0;
    }
    return true;
}
