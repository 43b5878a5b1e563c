// A printer for the print tests: a DC of kind printer that keeps what the spooler would have
// been told (documents, pages) in a shared log, on a sheet of 200 x 287 mm at 254 dpi, so that
// one device pixel is 0.1 mm.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/printing.h"

namespace printtest {

struct SpoolLog {
    std::vector<std::string> events;
    int startDocResult = 1;
    int endDocResult = 1;
    int pagesEnded = 0;
    // The file the document goes into; empty for a printer of the system.
    std::string outputPath;
};

class FakePrinterDC : public CPrinterDC {
public:
    explicit FakePrinterDC(SpoolLog* log, int widthMm = 200, int heightMm = 287)
        : log_(log), width_(widthMm * 10), height_(heightMm * 10) {}
    int StartDoc(const DOCINFO& info) override {
        log_->events.push_back("StartDoc " + info.lpszDocName);
        return log_->startDocResult;
    }
    int StartPage() override {
        log_->events.push_back("StartPage");
        return 1;
    }
    int EndPage() override {
        log_->events.push_back("EndPage");
        ++log_->pagesEnded;
        if (abortProc_ && !abortProc_(this, 0)) return -1;
        return 1;
    }
    int EndDoc() override {
        log_->events.push_back("EndDoc");
        return log_->endDocResult;
    }
    int AbortDoc() override {
        log_->events.push_back("AbortDoc");
        return 1;
    }
    int GetPageCount() const override { return log_->pagesEnded; }
    std::string GetOutputPath() const override { return log_->outputPath; }

protected:
    void DevPolyline(const POINT*, int) override {}
    void DevPolygon(const POINT*, int) override {}
    void DevRectangle(const RECT&) override {}
    void DevEllipse(const RECT&) override {}
    void DevFillSolidRect(const RECT&, COLORREF) override {}
    void DevSetPixel(int, int, COLORREF) override {}
    void DevTextOut(int, int, std::string_view) override {}
    SIZE DevGetTextExtent(std::string_view text) const override {
        return SIZE{static_cast<int>(text.size()) * 12, 24};
    }
    void DevGetTextMetrics(TEXTMETRIC* metrics) const override { *metrics = TEXTMETRIC{}; }
    void DevScroll(int, int, const RECT&, const RECT&) override {}
    int DevGetDeviceCaps(int index) const override {
        switch (index) {
            case HORZRES:
                return width_;
            case VERTRES:
                return height_;
            case HORZSIZE:
                return width_ / 10;
            case VERTSIZE:
                return height_ / 10;
            case LOGPIXELSX:
            case LOGPIXELSY:
                return 254;
            default:
                return 0;
        }
    }

private:
    SpoolLog* log_;
    int width_;
    int height_;
};

// While it lives every printer DC is a FakePrinterDC writing into `log`.
class FakePrinter {
public:
    explicit FakePrinter(bool hasPrinter = true)
        : backend_(hasPrinter, [this](const DEVNAMES&, const DEVMODE* mode) {
              ++opened;
              if (mode) lastMode = *mode;
              return std::unique_ptr<CPrinterDC>(std::make_unique<FakePrinterDC>(&log));
          }) {}
    SpoolLog log;
    int opened = 0;
    DEVMODE lastMode;

private:
    plat::ScopedPrinterBackend backend_;
};

}  // namespace printtest
