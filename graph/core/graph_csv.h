// What the graphs' CSV files share: the file-information block of the open data at their head
// and the form of a measured value by the CsvDecimalPoint setting. User-interface thread.
#pragma once

#include <cstddef>
#include <string>

#include "dsp/spectrum_analysis_record.h"
#include "platform/file.h"

// Eleven lines: date, time, data length, test code, trigger number, the five memos (titles of
// the settings), and an empty line. Nothing without a data manager.
void WriteGraphCsvFileInfo(plat::File* file);
struct CsvChannel {
    std::string name;
    std::string unit;
    double rate = 0.0;
};
// False when the channel or its record is missing.
bool FindCsvChannel(int channelId, CsvChannel* out);

// The default CSV name of every graph family: the data file's title, ".Pickup" for the
// statistics exports (IsStatisticsNotice), "." kind and "." the channel, ".CSV" (the title alone
// when all would not fit 256 bytes).
std::string SpectrumCsvFileName(const char* kind, int channelId, int code);
// The open data file's title + middle + extension; the middle part is dropped when the whole
// would exceed 256 bytes.
std::string GraphCsvFileName(const std::string& middle, const std::string& extension);
// Copies a name into a buffer of `size` bytes (the frame's is 260), cut so that no double-byte
// character is split; the buffer, always terminated.
char* CopyCsvFileName(const std::string& name, char* out, std::size_t size);

// "%g" for negative digits, else "%.*f" with that many digits.
std::string CsvValueText(double value, int digits);
// The same text after a comma, appended: a large file's rows without a string per value.
void AppendCsvValue(std::string& text, double value, int digits);

// ---- lines of the analysis-condition blocks that the spectrum families share

// "<label>,<channel id name>,<channel name>", ",AC" when the DC cut is on, and the line end.
std::string CsvChannelLine(const char* label, int channelId, const CsvChannel& channel, bool ac);
// "単位,<unit>", "ｻﾝﾌﾟﾘﾝｸﾞ周波数(Hz),<rate>" and an empty line.
std::string CsvUnitAndRateLines(const CsvChannel& channel);
// "窓関数,<kind>"; kinds beyond flat-top as the exponential window with its parameter (%).
std::string CsvWindowLine(int window, double param);

// The averaging lines and the empty line after them: the averaging kind, the overlap and the
// count, by the monitor or the recorded-data block.
struct CsvAveragingState {
    bool monitoring = false;
    SpectrumAveraging live{};
    SpectrumAveraging batch{};
    bool singleFrame = true;
    int averagedFrameCount = 0;
    // The blocks' kinds by name ("加算平均"), null for one the pane does not average with.
    const char* liveKind = nullptr;
    const char* batchKind = nullptr;
};
std::string CsvAveragingLines(const CsvAveragingState& s);
// "時間範囲(ms),<smaller>,<->,<larger>" and an empty line.
std::string CsvRangeLines(double start, double end);
