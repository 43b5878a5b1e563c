// What a PDF file the PDF printer wrote holds: its pages and the size of the first one.
#pragma once

#include <sstream>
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
    const std::string key = "/MediaBox [";
    for (std::size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at + 1)) {
        std::istringstream box(pdf.substr(at + key.size(), 80));
        double left = -1.0, bottom = -1.0, width = 0.0, height = 0.0;
        char close = 0;
        if (box >> left >> bottom >> width >> height >> close && left == 0.0 && bottom == 0.0 && close == ']')
            return {width, height};
    }
    return {0.0, 0.0};
}

}  // namespace mvxtest
