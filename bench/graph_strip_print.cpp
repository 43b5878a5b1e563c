// The strip print of a tracking 3-D view, 500 steps of 1601 lines, into a PDF file, against
// QPainter drawing the same figures straight into a QPdfWriter: the job's polylines, hidden-line
// polygons, fills and texts at their device positions, pens, clips and fonts (recorded from the
// job beforehand on a page of the PDF printer's size and resolution), page by page.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygon>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/dsp_ratio.h"
#include "bench/goal.h"
#include "graph/tracking/tracking_print_job.h"
#include "platform/file.h"
#include "platform/gdi_object.h"
#include "platform/gui/printing.h"
#include "platform/recording_dc.h"
#include "platform/text.h"

namespace {

// Builds synthetic spectra, has the print job turn them into a strip, and times that against a
// bare replay of the strip's own drawing calls. RunUpSteps holds the input, and PlainPainter does
// the replay, call by call, on a QPainter. An untimed print comes first, since the device geometry
// read afterwards depends on the paper it sets. The recording is also made before timing starts,
// so the reference pays only for drawing and PDF output, while the job's side includes its own
// page preparation.
constexpr int kSteps = 500;
constexpr int kLines = 1601;

struct RunUpSteps {
    RunUpSteps() {
        // Sized once, before the loop: every step gets a pointer to its row in this buffer, and a
        // later resize could move the rows away.
        values.resize(static_cast<std::size_t>(kSteps) * kLines);
        for (int k = 0; k < kSteps; ++k) {
            float* row = values.data() + static_cast<std::size_t>(k) * kLines;
            for (int j = 0; j < kLines; ++j)
                row[j] = static_cast<float>(0.05 + 0.04 * std::sin(j * 0.37 + k * 0.11) +
                                            (j % 100 == 0 ? 0.8 : 0.0));
            TrackStep s;
            // Runs from 10 for the first step to 5000 for the last, which is where zAxis ends.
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
    // Passes addresses of members, so this object has to stay in place while a job uses them.
    void Set(CCbTrackingPrintJob& job) const {
        job.SetPrintParameters(&settings, 0.01, kSteps, steps.data(), 1.5, 1.0, 5.0);
    }
    std::vector<float> values;
    std::vector<TrackStep> steps;
    TrackGraphSettings settings;
};

QColor ColourOf(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// QRect takes a width and height, while a RECT's right and bottom lie just outside it: left 10 and
// right 30 give width 20, pixels 10 to 29.
QRect RectOf(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The recorded figures drawn the plain way: a pen, brush, clip or font set only when it changes.
class PlainPainter {
public:
    explicit PlainPainter(QPainter& p) : p_(p) {}
    void Draw(const CRecordingDC::Call& c) {
        // haveClip_ is needed because clip_ starts as all zeros, which a recorded empty clip would
        // match.
        if (!haveClip_ || c.clip.left != clip_.left || c.clip.top != clip_.top ||
            c.clip.right != clip_.right || c.clip.bottom != clip_.bottom) {
            p_.setClipRect(RectOf(c.clip));
            clip_ = c.clip;
            haveClip_ = true;
        }
        if (c.op == "Polyline") {
            Pen(c);
            p_.setBrush(Qt::NoBrush);
            p_.drawPolyline(Polygon(c));
        } else if (c.op == "Polygon") {
            Pen(c);
            // A default QBrush paints nothing, so a null brush leaves just the outline.
            p_.setBrush(c.brush.lbStyle == BS_NULL ? QBrush() : QBrush(ColourOf(c.brush.lbColor)));
            p_.drawPolygon(Polygon(c), c.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        } else if (c.op == "FillSolidRect") {
            p_.fillRect(RectOf(c.rect), ColourOf(c.color));
        } else if (c.op == "TextOut") {
            // Font() has to run before ascents_ is read below, as it fills the entry for this
            // height.
            const QFont& font = Font(c.fontHeight);
            p_.setFont(font);
            p_.setPen(ColourOf(c.textColor));
            // The text colour has replaced the pen without going through Pen(), so the remembered
            // pen no longer holds. Otherwise a following line with the earlier pen would come out
            // in the text colour.
            penSet_ = false;
            // drawText wants the baseline, but the recorded point is taken as the top of the text.
            // With y = 100 and an ascent of 18 the baseline is 118.
            p_.drawText(c.points[0].x, c.points[0].y + ascents_[c.fontHeight],
                        QString::fromStdString(plat::ToUtf8(c.text)));
        }
    }

private:
    void Pen(const CRecordingDC::Call& c) {
        if (penSet_ && c.penStyle == style_ && c.penWidth == width_ && c.pen.lopnColor == colour_) return;
        penSet_ = true;
        style_ = c.penStyle;
        width_ = c.penWidth;
        colour_ = c.pen.lopnColor;
        if (style_ == PS_NULL) {
            p_.setPen(Qt::NoPen);
            return;
        }
        // Qt treats width 0 as a cosmetic pen that ignores scaling, so the width is raised to at
        // least one unit.
        QPen pen(ColourOf(colour_), std::max(1, width_));
        pen.setCapStyle(width_ > 1 ? Qt::RoundCap : Qt::FlatCap);
        pen.setJoinStyle(width_ > 1 ? Qt::RoundJoin : Qt::MiterJoin);
        p_.setPen(pen);
    }
    QPolygon Polygon(const CRecordingDC::Call& c) {
        polygon_.resize(static_cast<int>(c.points.size()));
        for (std::size_t i = 0; i < c.points.size(); ++i)
            polygon_[static_cast<int>(i)] = QPoint(c.points[i].x, c.points[i].y);
        return polygon_;
    }
    // The fixed face with the cell height the job asked for.
    const QFont& Font(int cellHeight) {
        auto found = fonts_.find(cellHeight);
        if (found != fonts_.end()) return found->second;
        QFont font(QStringLiteral("IPAGothic"));
        font.setPixelSize(1000);
        const QFontMetricsF probe(font);
        const double cellPerEm = (probe.ascent() + probe.descent()) / 1000.0;
        // The lower bound of 1 covers a height of 0, as Qt rejects a pixel size of zero.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::abs(cellHeight) / cellPerEm))));
        font.setFixedPitch(true);
        ascents_[cellHeight] = QFontMetrics(font).ascent();
        return fonts_.emplace(cellHeight, font).first->second;
    }

    QPainter& p_;
    RECT clip_{};
    bool haveClip_ = false;
    bool penSet_ = false;
    int style_ = 0, width_ = 0;
    COLORREF colour_ = 0;
    QPolygon polygon_;
    std::map<int, QFont> fonts_;
    std::map<int, int> ascents_;
};

void BM_TrackingStripPdf(benchmark::State& state) {
    const RunUpSteps run;
    const std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    const std::string ours = folder + "/mvx_bench_track_strip.pdf";
    const std::string reference = folder + "/mvx_bench_track_reference.pdf";
    plat::SelectPrinter(DEVNAMES{"PDF", "PDF", ours}, DEVMODE{});
    // A new job for each run, so setting the parameters is part of the measured time too. Returns
    // the last page number, which the check below uses to detect an empty strip.
    auto print = [&] {
        CCbTrackingPrintJob job;
        run.Set(job);
        job.Print("定幅T 長尺紙印刷", TRUE);
        return job.GetPrintDlg().nToPage;
    };
    // The first print sets the printer's paper as the job wants it (landscape).
    if (print() < 1) {
        state.SkipWithError("no strip");
        return;
    }
    PRINTDLG pd;
    plat::GetPrinterDeviceDefaults(&pd);

    // The job's pages recorded once, in the PDF printer's device pixels.
    std::vector<std::vector<CRecordingDC::Call>> pages;
    QPageLayout layout;
    int dpi = 0;
    {
        // Lives only inside this block, so the printer DC is released before the timed prints
        // begin.
        std::unique_ptr<CPrinterDC> dc = plat::CreatePrinterDC(*pd.hDevNames, pd.hDevMode);
        const int width = dc->GetDeviceCaps(HORZRES), height = dc->GetDeviceCaps(VERTRES);
        dpi = dc->GetDeviceCaps(LOGPIXELSX);
        // Millimetres per device pixel: at 600 dpi, 600 pixels make 25.4 mm.
        const double mm = 25.4 / dpi;
        const QSizeF paper(dc->GetDeviceCaps(PHYSICALWIDTH) * mm, dc->GetDeviceCaps(PHYSICALHEIGHT) * mm);
        const double left = dc->GetDeviceCaps(PHYSICALOFFSETX) * mm,
                     top = dc->GetDeviceCaps(PHYSICALOFFSETY) * mm;
        // The right and bottom margins are what remains of the paper after the offset and the
        // printable area: 297 mm less 5 and 287 leaves 5. Portrait keeps the width and height as
        // the device reports them, whereas Landscape would swap them.
        layout = QPageLayout(
            QPageSize(paper, QPageSize::Millimeter), QPageLayout::Portrait,
            QMarginsF(left, top, paper.width() - left - width * mm, paper.height() - top - height * mm),
            QPageLayout::Millimeter);
        CCbTrackingPrintJob job;
        run.Set(job);
        CRecordingDC recorder(DC_KIND_PRINTER, width, height, dpi);
        // Must precede DPtoLP, which converts the page rectangle using the mapping set on the
        // recorder.
        job.PrepareDC(&recorder);
        RECT page{0, 0, width, height};
        recorder.DPtoLP(&page);
        PRINTDLG pageCount;
        if (!job.BeginPrinting("", &pageCount, &page)) {
            state.SkipWithError("no strip");
            return;
        }
        for (int p = 0; p < pageCount.nToPage; ++p) {
            // Drops the previous page's calls, and before the first page those made during
            // preparation, so each list holds one page body.
            recorder.ClearCalls();
            job.PrintPageBody(&recorder, p, pageCount.nToPage);
            pages.push_back(recorder.calls());
        }
    }

    RunAgainstReference(state, "qpdfwriter", print, [&] {
        QPdfWriter writer(QString::fromStdString(plat::ToUtf8(reference)));
        // At the printer's own dpi one painter unit equals one recorded device pixel, so the
        // coordinates need no scaling.
        writer.setResolution(dpi);
        writer.setPageLayout(layout);
        QPainter painter(&writer);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            // Starting the painter already opens the first page, so a new one is needed only from
            // the second on.
            if (p > 0) writer.newPage();
            // A new object per page forgets the remembered clip and pen, so both are set afresh;
            // its fonts are measured again as well.
            PlainPainter plain(painter);
            for (const auto& c : pages[p]) plain.Draw(c);
        }
        // Ends the document inside the timed part, so completing the PDF counts towards the
        // reference.
        painter.end();
        return 0;
    });
    // Mean time of one print in microseconds, turned into seconds: 2,000,000 gives 2 s, and 40
    // pages would then be 20 pages per second.
    const double seconds = state.counters["ours_us"] * 1e-6;
    const double count = static_cast<double>(pages.size());
    state.counters["pages"] = count;
    state.counters["pages_per_s"] = seconds > 0 ? count / seconds : 0.0;
    ReportGoal(state, "6 strip print 500 steps / QPainter into QPdfWriter", state.counters["ours/qpdfwriter"],
               1.2);
    plat::DeleteFile(ours);
    plat::DeleteFile(reference);
}
BENCHMARK(BM_TrackingStripPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
