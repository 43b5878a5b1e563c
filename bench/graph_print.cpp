// The T-Y long-paper print of 10 minutes of 16 channels at 10 kHz into a PDF file: pages per
// second and PDF bytes per page, against a reference that writes the same number of pages of
// already-reduced traces (the PDF writer's own share).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/dsp_ratio.h"
#include "graph/core/column_reduction.h"
#include "graph/core/graph_context.h"
#include "graph/timeseries/ty_graph_settings.h"
#include "graph/timeseries/ty_print_job.h"
#include "manager/data_file_manager.h"
#include "platform/file.h"
#include "platform/gui/printing.h"
#include "tests/manager/monitor_fixture.h"

namespace {

// Fills a data manager in memory with synthetic channels, makes it the graphs' current one and
// prints it through the print job, which is handed only the settings. The reference side then
// writes prepared polylines to a second PDF through a bare printer DC. The page count passes from
// the first side to the second in a shared variable, so the reference writes no pages until the
// print job has run.
constexpr int kChannels = 16;
constexpr double kRate = 10000.0;

// Is the graphs' data manager for exactly its own lifetime and puts the previous one back at its
// end, so nested instances must end in reverse order.
class PrintData : public CDataFileManager {
public:
    // Takes the samples per channel. Channel c holds a sine advancing 0.001 * (c + 1) radians per
    // sample, with a peak of 0.9 that stays inside the display range of -1 to 1.
    PrintData(int samples) {
        SetStateFlags(kStateConditionOpen | kStateDataOpen);
        std::vector<mvxtest::MonitorChannel> list(kChannels);
        TYGroup group;
        InitTYGroup(group);
        group.numOfYChan = kChannels;
        for (int c = 0; c < kChannels; ++c) {
            list[c].id = c;
            list[c].capacity = samples;
            list[c].rate = kRate;
            TYGroupChan& e = group.yChan[c];
            e.channel = c;
            e.dispRangeMax = 1.0;
            e.dispRangeMin = -1.0;
            e.dispFlag = 0;
            e.line.color = RGB(0, 0, 255);
        }
        // The block must be built before the loop below writes through GetChanData.
        mvxtest::BuildMonitorBlock(*this, list);
        AddTYGroup(group);
        for (int c = 0; c < kChannels; ++c) {
            float* v = GetChanData(c)->Values();
            for (int i = 0; i < samples; ++i) v[i] = static_cast<float>(std::sin(i * 1e-3 * (c + 1)) * 0.9);
        }
        // In milliseconds: 6,000,000 samples at 10 kHz give 600,000.
        dataLength_ = samples / kRate * 1000.0;
        previous_ = SetGraphDataManager(this);
    }
    ~PrintData() override { SetGraphDataManager(previous_); }

private:
    CDataManager* previous_ = nullptr;
};

void BM_TyLongPaperPdf(benchmark::State& state) {
    const int minutes = static_cast<int>(state.range(0));
    // Ten minutes make 6,000,000 samples per channel, about 384 MB of floats over 16 channels. The
    // int conversion limits the argument to 3579 minutes.
    PrintData data(static_cast<int>(minutes * 60 * kRate));
    TyGraphSettings settings;
    settings.groupIndex = 0;
    settings.msPerDiv = 1000.0;
    settings.viewStart = 0.0;
    settings.viewEnd = 10000.0;
    settings.divisionCount = 10;
    const std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    const std::string ours = folder + "/mvx_bench_strip.pdf";
    const std::string reference = folder + "/mvx_bench_reference.pdf";
    plat::SelectPrinter(DEVNAMES{"PDF", "PDF", ours}, DEVMODE{});
    PRINTDLG pd;
    plat::GetPrinterDeviceDefaults(&pd);

    // The reference's page: one reduced trace per channel over a page width.
    std::vector<std::vector<POINT>> page(kChannels);
    for (int c = 0; c < kChannels; ++c) {
        // Room for four points in each of 2000 columns, plus 40 spare. The 200,000 samples read
        // below are 20 s, or 100 per column, so the data must be at least that long.
        page[c].resize(2000 * 4 + 40);
        CColumnThinner thinner;
        thinner.Begin(page[c].data(), page[c].size(), ExtremeOrder::kTopFirst);
        ReduceAnalogColumns(data.GetChanData(c)->Values(), 0, 200000,
                            ColumnTiming{0.1, 0.0, 0.0, 20000.0, 2000, 0},
                            ColumnValues{-1.0, 1.0, 1000, 2700}, thinner);
        // Cuts the buffer to the points produced; the zero points left over would otherwise be
        // drawn as a line to the origin.
        page[c].resize(static_cast<std::size_t>(thinner.Finish()));
    }
    int pages = 0;
    RunAgainstReference(
        state, "reduced_pages",
        [&] {
            CTyPrintJob job;
            job.SetPrintParameters(&settings, 1.0, 1.0);
            job.Print(kMainTyLongPrintDocName, TRUE);
            pages = job.GetPrintDlg().nToPage;
            return pages;
        },
        [&] {
            std::unique_ptr<CPrinterDC> dc =
                plat::CreatePrinterDC(DEVNAMES{"PDF", "PDF", reference}, pd.hDevMode);
            DOCINFO info;
            dc->StartDoc(info);
            CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
            dc->SelectObject(&pen);
            // One unit is 0.1 mm here, so 2000 columns span 200 mm.
            dc->SetMapMode(MM_LOMETRIC);
            for (int p = 0; p < pages; ++p) {
                dc->StartPage();
                for (const auto& points : page) dc->Polyline(points.data(), static_cast<int>(points.size()));
                dc->EndPage();
            }
            dc->EndDoc();
            return 0;
        });
    // Readable only after the run above; a missing counter reads as 0, which the rate below guards
    // against.
    const double seconds = state.counters["ours_us"] * 1e-6;
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = seconds > 0 ? pages / seconds : 0.0;
    state.counters["pdf_bytes_per_page"] =
        pages > 0 ? static_cast<double>(plat::GetFileSize(ours)) / pages : 0.0;
    plat::DeleteFile(ours);
    plat::DeleteFile(reference);
}
BENCHMARK(BM_TyLongPaperPdf)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
