// The tracking 3-D views' files: the pick-up list (the highest peaks of the waterfall) and the
// step x order matrix as CSV, their default names, and this recording's analysis-result file.
// Owned by a CTrack3DGraph. User-interface thread.
#pragma once

#include <string>
#include <vector>

class CRecordStream;
class CTrack3DGraph;
namespace plat {
class File;
}

// The CSV files' channels, as the variant finds them.
struct Track3DCsvChannels {
    std::string analysisLabel, analysisName, rotationLabel, rotationName, unit;
    double samplingRate = 0.0;
    float maxOrder = 0.0f;
    bool ac = false;
};

class CTrack3DFiles {
public:
    explicit CTrack3DFiles(CTrack3DGraph& graph) : graph_(graph) {}

    // The default CSV name of an export (31 .. 37) into a 260-byte buffer.
    char* GetCsvFileName(char* out, int code);
    // The writers take a rotation range, 0 to 0 for the whole analysis range: 0, or -1 with the
    // error record set (bad channel before anything is created; a file that cannot be written
    // keeps the earlier one).
    int WritePickupCsv(const char* path, double from, double to);
    int WriteMatrixCsv(const char* path, double from, double to);
    // This recording's analysis-result file: the Frame step, or the range's average.
    int WriteBatchResult();

private:
    // The range 0 to 0 stands for the whole analysis range.
    void WholeRangeIfUnset(double* from, double* to);
    // The indexes of the steps a CSV file takes.
    std::vector<int> CsvSteps(double from, double to);
    std::string ConditionLines(double from, double to, const Track3DCsvChannels& c);
    plat::File* Open(CRecordStream& stream, const char* path, bool matrix, Track3DCsvChannels* c);
    int Finish(CRecordStream& stream, plat::File* file, const std::string& text, const char* path,
               bool matrix);

    CTrack3DGraph& graph_;
};
