// The strip print of a tracking 3-D view, 500 steps of 1601 lines, into a PDF file: pages per
// second, against a reference that hands the PDF DC the same polylines, hidden-line polygons,
// fills and texts the job draws (recorded from it beforehand), page by page.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/dsp_ratio.h"
#include "graph/tracking/tracking_print_job.h"
#include "platform/file.h"
#include "platform/gdi_object.h"
#include "platform/gui/printing.h"
#include "platform/recording_dc.h"

namespace {

constexpr int kSteps = 500;
constexpr int kLines = 1601;

struct RunUpSteps {
    RunUpSteps() {
        values.resize(static_cast<std::size_t>(kSteps) * kLines);
        for (int k = 0; k < kSteps; ++k) {
            float* row = values.data() + static_cast<std::size_t>(k) * kLines;
            for (int j = 0; j < kLines; ++j)
                row[j] = static_cast<float>(0.05 + 0.04 * std::sin(j * 0.37 + k * 0.11) +
                                            (j % 100 == 0 ? 0.8 : 0.0));
            TrackStep s;
            s.value = 10.0f * (k + 1);
            s.lineCount = kLines;
            s.spectrum = row;
            steps.push_back(s);
        }
        InitTrackGraphSettings(settings, TrackVariant::kConstantBandwidth);
        settings.xAxis = TrackAxis{0, 0.0, 16.0, 1.6, 10};
        settings.yAxis = TrackAxis{0, 0.0, 1.0, 0.1, 10};
        settings.zAxis = TrackAxis{0, 0.0, 5000.0, 500.0, 10};
        settings.colour3dOff = 1;
    }
    void Set(CCbTrackingPrintJob& job) const {
        job.SetPrintParameters(&settings, 0.01, kSteps, steps.data(), 1.5, 1.0, 5.0);
    }
    std::vector<float> values;
    std::vector<TrackStep> steps;
    TrackGraphSettings settings;
};

// Draws a recorded call again, with a pen of its colour, style and width.
class Replay {
public:
    explicit Replay(CDC* dc) : dc_(dc), white_(RGB(255, 255, 255)) { dc_->SelectObject(&white_); }
    void Draw(const CRecordingDC::Call& c) {
        if (c.op == "Polyline" || c.op == "Polygon") {
            const LOGPEN& p = c.pen;
            if (!pen_ || p.lopnColor != colour_ || p.lopnStyle != style_ || p.lopnWidth.x != width_) {
                auto next = std::make_unique<CPen>(p.lopnStyle, p.lopnWidth.x, p.lopnColor);
                dc_->SelectObject(next.get());
                pen_ = std::move(next);
                colour_ = p.lopnColor;
                style_ = p.lopnStyle;
                width_ = p.lopnWidth.x;
            }
            if (c.op == "Polyline")
                dc_->Polyline(c.points.data(), static_cast<int>(c.points.size()));
            else
                dc_->Polygon(c.points.data(), static_cast<int>(c.points.size()));
        } else if (c.op == "FillSolidRect") {
            dc_->FillSolidRect(c.rect, c.color);
        } else if (c.op == "TextOut") {
            dc_->TextOut(c.points[0].x, c.points[0].y, c.text);
        }
    }

private:
    CDC* dc_;
    CBrush white_;
    std::unique_ptr<CPen> pen_;
    COLORREF colour_ = 0;
    UINT style_ = 0;
    std::int32_t width_ = 0;
};

void BM_TrackingStripPdf(benchmark::State& state) {
    const RunUpSteps run;
    const std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    const std::string ours = folder + "/mvx_bench_track_strip.pdf";
    const std::string reference = folder + "/mvx_bench_track_reference.pdf";
    plat::SelectPrinter(DEVNAMES{"PDF", "PDF", ours}, DEVMODE{});
    PRINTDLG pd;
    plat::GetPrinterDeviceDefaults(&pd);

    // The job's pages recorded once, on a page of the PDF printer's size.
    std::vector<std::vector<CRecordingDC::Call>> pages;
    {
        std::unique_ptr<CPrinterDC> dc =
            plat::CreatePrinterDC(DEVNAMES{"PDF", "PDF", reference}, pd.hDevMode);
        CCbTrackingPrintJob job;
        run.Set(job);
        job.PrepareDC(dc.get());
        RECT page{0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)};
        dc->DPtoLP(&page);
        PRINTDLG layout;
        if (!job.BeginPrinting("", &layout, &page)) {
            state.SkipWithError("no strip");
            return;
        }
        CRecordingDC recorder(DC_KIND_PRINTER, page.right, page.bottom, 254);
        for (int p = 0; p < layout.nToPage; ++p) {
            recorder.ClearCalls();
            job.PrintPageBody(&recorder, p, layout.nToPage);
            pages.push_back(recorder.calls());
        }
    }

    RunAgainstReference(
        state, "replayed_pages",
        [&] {
            CCbTrackingPrintJob job;
            run.Set(job);
            job.Print("定幅T 長尺紙印刷", TRUE);
            return job.GetPrintDlg().nToPage;
        },
        [&] {
            std::unique_ptr<CPrinterDC> dc =
                plat::CreatePrinterDC(DEVNAMES{"PDF", "PDF", reference}, pd.hDevMode);
            DOCINFO info;
            dc->StartDoc(info);
            CCbTrackingPrintJob mapping;
            mapping.PrepareDC(dc.get());
            for (const auto& calls : pages) {
                dc->StartPage();
                Replay replay(dc.get());
                for (const auto& c : calls) replay.Draw(c);
                dc->EndPage();
            }
            dc->EndDoc();
            return 0;
        });
    const double seconds = state.counters["ours_us"] * 1e-6;
    const double count = static_cast<double>(pages.size());
    state.counters["pages"] = count;
    state.counters["pages_per_s"] = seconds > 0 ? count / seconds : 0.0;
    plat::DeleteFile(ours);
    plat::DeleteFile(reference);
}
BENCHMARK(BM_TrackingStripPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
