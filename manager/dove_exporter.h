// CDoveExporter: the DOVErad export of the data open in a data manager. BuildDoveHeader
// composes the header lines into the store from the LX condition and the channel data,
// SaveFile writes them, WriteData writes the interlaced 16-bit samples of the same export
// positions, UpdateSampleCount adds the current sample count to an existing header.
// Failures leave their code (kErrorDoveExport without a data manager, kErrorDoveWrite with the
// path) in the store's error record. The main frame owns one; user-interface thread.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "recorder/dove_header.h"

class CLxDataManager;

class CDoveExporter : public CDoveHeader {
public:
    void SetDataManager(CLxDataManager* dataManager) { dataManager_ = dataManager; }

    // Rebuilds the export positions and appends every header line; -1 without a data manager.
    int BuildDoveHeader(std::string_view title) override;
    // Writes the rows of the positions of the last BuildDoveHeader: a new file, written whole
    // (append 0), or appended to an existing one. 0 / -1.
    int WriteData(std::string_view path, int append) override;
    int UpdateSampleCount(std::string_view path) override;

    // Channel id per export position, -1 for a skipped one.
    const std::vector<std::int32_t>& GetExportChannels() const { return exportChannels_; }

private:
    void AddLine(const char* key, std::vector<std::string> values, int replace = 1);
    // Sample count of the measured channel data: the smallest count, with a 0 that comes
    // first kept.
    int CountSamples();

    CLxDataManager* dataManager_ = nullptr;
    std::vector<std::int32_t> exportChannels_;
};
