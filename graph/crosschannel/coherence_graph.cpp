// The coherence pane: the spectrum panes' record read as input and response channels, a
// frequency axis that may be logarithmic and a linear coherence axis.
#include <algorithm>
#include <cmath>

#include "data/util/text_fit.h"
#include "graph/core/fft_window_names.h"
#include "graph/core/number_format.h"
#include "graph/crosschannel/crosschannel_graph.h"
#include "manager/view_types.h"

// The body clears and refills both settings blocks completely, so nothing stored in them earlier
// survives.
CCoherenceGraph::CCoherenceGraph(int paneLayout, int panePosition, CWnd* hostView)
    : CFrequencyPaneGraph(paneLayout, panePosition, kAnalysisCoherence, hostView, false),
      computation_(settings_) {
    InitCoherenceSettings(&settings_, &options_);
}

int CCoherenceGraph::LoadSettings(plat::File* file, const char* version) {
    return LoadSpectrumGraphSettings(file, version, &settings_);
}

void CCoherenceGraph::PreparePane() {
    settings_.ampAxis.scale = 0;  // the coherence axis is linear whatever a file holds
}

// Adds ten cells in the order in which InfoLineTexts returns its ten texts, with widths of 4, 12
// and 8 characters that match the limits given there. A change to one method needs the same change
// in the other.
void CCoherenceGraph::LayoutInfoCells(const RECT& pane, const RECT& plot) {
    const int cw = charSize_.cx, ch = charSize_.cy;
    const int x = pane.left + cw;
    int y = plot.top + ch;
    for (int channel = 0; channel < 2; ++channel) {
        layout_.infoCells.push_back(RECT{x, y, x + 4 * cw, y + ch});
        // At half width the channel name moves to a line of its own below its label, still 12
        // characters wide.
        if (IsHalfWidth()) {
            y += ch;
            layout_.infoCells.push_back(RECT{pane.left + 2 * cw, y, pane.left + 14 * cw, y + ch});
        } else {
            layout_.infoCells.push_back(RECT{x + 4 * cw, y, x + 16 * cw, y + ch});
        }
        y += ch;
    }
    auto row = [&] {
        layout_.infoCells.push_back(RECT{x, y, x + 8 * cw, y + ch});
        y += ch;
    };
    row();
    row();
    // Leaves half a line of space before the last four rows: with y = 100 and ch = 15 the result
    // is 107.5, cut to 107.
    y = static_cast<int>(std::trunc(y - ch + 1.5 * ch));
    for (int i = 0; i < 4; ++i) row();
}

std::vector<InfoText> CCoherenceGraph::InfoLineTexts(bool monitoring) {
    const int input = settings_.analysis.inputChannel, response = settings_.analysis.channel;
    // Channels that pass the DC cut say so, within the cell's 12 bytes.
    auto channel = [&](int id, std::int32_t acOff) {
        std::string text = readouts_.ChannelText(id);
        if (!monitoring && acOff == 0) {
            // Nine bytes of name and the three of the mark fill the cell's 12, so an 11-byte name
            // is shortened before the mark is added. During monitoring the mark is left out.
            if (text.size() > 9) FitToWidth(text, 9);
            text += "(AC";
        }
        return InfoText{text, 12};
    };
    const std::string window =
        FftWindowShortName(settings_.analysis.window, static_cast<double>(settings_.analysis.windowParam));
    return {{"IN:", 4},
            channel(input, settings_.inputAcOff),
            {"RES:", 4},
            channel(response, settings_.acOff),
            {readouts_.UnitText(response), 8},
            {readouts_.RateText(response), 8},
            {FormatText("1/%d", static_cast<int>(settings_.analysis.lines)), 8},
            {window, 8},
            {readouts_.AveragingLabel(monitoring), 8},
            {readouts_.AveragingCount(monitoring), 8}};
}

PlotAxisRange CCoherenceGraph::PlotAxisOf(bool vertical) {
    const SpectrumAxis& a = vertical ? settings_.ampAxis : settings_.freqAxis;
    // The vertical scale is reported as 0 whatever the record holds, in line with PreparePane.
    return {vertical ? 0 : a.scale, a.position, a.end, a.perDiv, a.divisions};
}

void CCoherenceGraph::AutoScaleAxes() {
    const CrossChannelResult& r = computation_.result();
    // A single value spans no frequency range, so the frequency axis then stays as it is. With 401
    // values 2.5 apart, top is 400 x 2.5 = 1000.
    if (r.count > 1) {
        const double top = (r.count - 1) * r.step;
        if (settings_.freqAxis.scale != 0)
            xAxis_.FitLog(r.step, top);
        else
            xAxis_.FitLinear(0.0, top, true);
    }
    // Coherence lies between 0 and 1, so this axis gets a fixed range instead of one fitted to the
    // data.
    SetSpectrumAxis(settings_.ampAxis, 0.0, 1.0, 0.1);
}

// Recomputes end and divisions from the start and perDiv. On a logarithmic frequency axis perDiv
// counts decades: start 10 and perDiv 3 give 3 divisions and an end of 10000, and the start must
// be above 0. A linear axis has 10 divisions, so start 0 and perDiv 100 end at 1000.
void CCoherenceGraph::NormaliseAxes() {
    for (SpectrumAxis* axis : {&settings_.freqAxis, &settings_.ampAxis}) {
        if (axis->scale != 0 && axis == &settings_.freqAxis) {
            axis->divisions = static_cast<std::int32_t>(std::clamp(axis->perDiv, 0.0, 64.0));
            axis->end = std::pow(10.0, std::log10(axis->position) + axis->perDiv);
        } else {
            axis->divisions = 10;
            axis->end = axis->position + 10 * axis->perDiv;
        }
    }
}

// The caller owns the returned graph.
CGraph2D* CreateCoherenceGraph(int paneLayout, int panePosition, CWnd* hostView) {
    return new CCoherenceGraph(paneLayout, panePosition, hostView);
}
