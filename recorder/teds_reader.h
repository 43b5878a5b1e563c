// CTedsReader: decodes the 32-byte TEDS memory of a sensor (basic TEDS after IEEE 1451.4: maker,
// model, serial number, calibration date, template, sensitivity step and axis) into a
// TedsInfo, with the sensor kind, unit and sensitivity constants taken from the sensor table
// "tedsinfo.csv" or, when the file lacks the template's line, from the table built in.
//
// The reader owns its texts; one thread at a time (the dialog that made it).
#pragma once

#include <cstdint>
#include <string>

// The decoded TEDS of one sensor; also the body of a row of the TEDS information dialog.
struct TedsInfo {
    int valid = 0;  // 1: the maker is known and the sensitivity could be computed
    std::string maker;
    std::string model;
    int serial = 0;
    std::string calibrationDate;
    double sensitivity = 0.0;
    std::string unit;  // the unit of the sensitivity, as in the sensor table
    std::string kind;  // sensor kind
    std::string templateText;
    double startValue = 0.0;
    double tolerance = 0.0;
    int axis = 0;  // 1 X, 2 Y, 3 Z, 0 none
};

class CTedsReader {
public:
    static constexpr int kRawSize = 32;

    CTedsReader();

    void SetInfoFile(const std::string& path) { infoFile_ = path; }
    // Unpacks and describes the raw bytes; true when a sensor-table line was found for the
    // sensor's key. The record is readable either way.
    bool Decode(const std::uint8_t* raw);
    const TedsInfo& GetInfo() const { return info_; }
    TedsInfo& GetInfo() { return info_; }

    // The part of a unit after its first "/" ("Pa" of "V/Pa"), the whole unit without one; an
    // empty unit leaves out unchanged.
    static void ExtractPhysicalUnit(std::string& out, const std::string& unit);

private:
    struct TableLine {
        std::string kind;
        std::string unit;
        double startValue = -1.0;
        double tolerance = -1.0;
    };
    // The first line of the text whose beginning is the key; false when none is.
    static bool LookupTemplate(const std::string& text, const std::string& key, TableLine& line);
    bool ReadInfoFile(std::string& text) const;

    std::string infoFile_;
    std::uint8_t raw_[kRawSize] = {};
    // Unpacked fields of the raw bytes.
    int manufacturerId_ = 0;
    int modelNumber_ = 0;
    int versionLetter_ = 0;
    int versionNumber_ = 0;
    int serialNumber_ = 0;
    int selector_ = 0;
    int templateId_ = 0;
    int calibrationDays_ = 0;
    int sensitivityStep_ = 0;
    int axisCode_ = 0;
    TedsInfo info_;
};

// Index of a manufacturer id in the maker table, -1 when absent.
int FindManufacturer(int id);
// The maker name at an index of the table (null outside it).
const char* ManufacturerName(int index);
// The sensor table built into the program (CR LF line ends).
const char* BuiltInTedsTable();
