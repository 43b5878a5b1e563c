/*
 * Describes the three spectrum graphs to the graph registry. The settings are registered first;
 * then each kind gets a descriptor of its own, filled field by field and added, with the factory
 * function that creates it. FFT-3D is entered as a view, the other two as panes with a text for
 * the combo.
 */
#include "graph/spectrum/spectrum_family.h"

#include "graph/core/fft_settings_pages.h"
#include "graph/core/graph_family.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/long_print_dlg.h"
#include "graph/core/pane_sample_need.h"
#include "graph/spectrum/contour_graph.h"
#include "graph/spectrum/fft2d_graph.h"
#include "graph/spectrum/fft3d_graph.h"
#include "manager/view_types.h"

void RegisterSpectrumFamily(GraphFamilyRegistry& registry) {
    RegisterSpectrumSettings(registry);

    GraphKindDescriptor fft3d;
    fft3d.kind = kViewFft3D;
    fft3d.view = true;
    fft3d.family = CViewGraph::kFamilySpectrum;
    fft3d.createView = CreateFft3DGraph;
    fft3d.longPaperMode = kLongPrintFft3D;
    fft3d.slider = {SliderStep::kGraph};
    fft3d.refreshAfterZSteps = true;
    fft3d.holdsThumbTrack = true;
    fft3d.notWhileMonitoring = true;
    fft3d.carry = {kFftSettingsSize};
    registry.Add(fft3d);

    GraphKindDescriptor fft2d;
    fft2d.kind = kAnalysisFft2D;
    fft2d.comboText = "FFT-2D";
    fft2d.family = CViewGraph::kFamilySpectrum;
    fft2d.createPane = CreateFft2DGraph;
    fft2d.slider = {SliderStep::kLineFrames, SliderRange::kNone, kFftAnalysisRecord};
    fft2d.readSampleNeed = ReadSpectrumPaneNeed;
    fft2d.sampleChannels = 1;
    // Two sizes are listed here, settings and options, while the other two kinds list the settings
    // size alone.
    fft2d.carry = {kFftSettingsSize, kFftOptionsSize};
    registry.Add(fft2d);

    GraphKindDescriptor contour;
    contour.kind = kAnalysisFftContour;
    contour.comboText = "ｶﾗｰｺﾝﾀｰ";
    contour.family = CViewGraph::kFamilySpectrum;
    contour.createPane = CreateFftContourGraph;
    contour.slider = {SliderStep::kGraph};
    // The contour asks for its refresh after X steps, where the FFT-3D descriptor asks for it
    // after Z steps.
    contour.refreshAfterXSteps = true;
    contour.holdsThumbTrack = true;
    contour.carry = {kFftSettingsSize};
    registry.Add(contour);
}
