// What a PDF file the PDF printer wrote holds: its pages and the size of the first one.
#pragma once

#include <regex>
#include <string>
#include <utility>

namespace mvxtest {

inline int PdfPageCount(const std::string& pdf) {
    int pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
    return pages;
}

// The first page's width and height in points; (0, 0) without a page.
inline std::pair<double, double> PdfPageSize(const std::string& pdf) {
    std::smatch m;
    const std::regex box(R"(/MediaBox \[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])");
    if (!std::regex_search(pdf, m, box)) return {0.0, 0.0};
    return {std::stod(m[1]), std::stod(m[2])};
}

}  // namespace mvxtest
