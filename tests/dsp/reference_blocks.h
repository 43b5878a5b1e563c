// Reads the reference files of tests/fixtures/dsp/ made by filters_make_fixtures.py: blocks of
// a header line (words, the last one the value count) followed by the values.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/build_paths.h"

namespace mvxtest {

struct ReferenceBlock {
    std::vector<std::string> words;  // the header without its count
    std::vector<double> values;

    double Number(std::size_t i) const { return std::stod(words.at(i)); }
    std::vector<float> Floats() const { return std::vector<float>(values.begin(), values.end()); }
};

// Empty when the file cannot be read or is cut short.
inline std::vector<ReferenceBlock> ReadReferenceBlocks(const std::string& name) {
    std::ifstream in(mvxtest::FixturePath("dsp/" + name));
    std::vector<ReferenceBlock> blocks;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream header(line);
        ReferenceBlock block;
        for (std::string word; header >> word;) block.words.push_back(word);
        if (block.words.empty()) continue;
        const std::size_t count = std::stoul(block.words.back());
        block.words.pop_back();
        for (std::size_t i = 0; i < count; ++i) {
            if (!std::getline(in, line)) return {};
            block.values.push_back(std::stod(line));
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

}  // namespace mvxtest
