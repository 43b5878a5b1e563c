// Importing a CSV of 10^6 lines by 8 columns: the text import's reader (line splitting that
// keeps empty fields, each channel reading its own column) next to a plain getline, split and
// strtod loop over the same file in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/dsp_ratio.h"
#include "manager/text_import.h"

namespace {

constexpr int kLines = 1000000;
constexpr int kColumns = 8;

const std::string& CsvFile() {
    static const std::string path = [] {
        std::string p =
            std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bench_text_import.csv";
        std::FILE* file = std::fopen(p.c_str(), "wb");
        char line[256];
        for (int i = 0; i < kLines; ++i) {
            int n = 0;
            for (int c = 0; c < kColumns; ++c)
                n += std::snprintf(line + n, sizeof line - n, c + 1 < kColumns ? "%.4f," : "%.4f\r\n",
                                   0.001 * i + c - 3.5);
            std::fwrite(line, 1, static_cast<std::size_t>(n), file);
        }
        std::fclose(file);
        static char removeAtExit[4096];
        std::snprintf(removeAtExit, sizeof removeAtExit, "%s", p.c_str());
        std::atexit([] { std::remove(removeAtExit); });
        return p;
    }();
    return path;
}

std::size_t ImportAll() {
    ImportGrid grid;
    ReadImportGrid(CsvFile(), ",\t", 1000, grid);
    ImportMarks marks;
    marks.typed[kImportMarkRate] = "1000";
    for (int c = 0; c < kColumns; ++c) marks.cells[kImportMarkData].push_back(ImportCell{c, 0});
    std::vector<ImportChannel> channels;
    ReadImportChannels(CsvFile(), ",\t", grid, marks, channels);
    return channels.empty() ? 0 : channels.back().samples.size();
}

// What a reader without the import's rules would do: one line at a time, cut at the commas,
// each field converted and appended to its column.
std::size_t PlainLoop() {
    std::ifstream in(CsvFile(), std::ios::binary);
    std::vector<std::vector<float>> columns(kColumns);
    std::string line;
    while (std::getline(in, line)) {
        const char* p = line.c_str();
        for (int c = 0; c < kColumns; ++c) {
            char* end = nullptr;
            columns[c].push_back(static_cast<float>(std::strtod(p, &end)));
            const char* comma = std::strchr(end, ',');
            if (comma == nullptr) break;
            p = comma + 1;
        }
    }
    return columns.back().size();
}

void BM_TextImportCsv(benchmark::State& state) {
    CsvFile();
    RunAgainstReference(state, "plain", ImportAll, PlainLoop);
}
BENCHMARK(BM_TextImportCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
