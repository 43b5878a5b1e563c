#include "graph/crosschannel/crosschannel_family.h"

#include "graph/core/graph_family.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/pane_sample_need.h"
#include "graph/crosschannel/crosschannel_graph.h"
#include "manager/view_types.h"

namespace {

struct CrossKind {
    int kind;
    const char* name;
    const char* comboText;
    CGraph2D* (*create)(int paneLayout, int panePosition, CWnd* hostView);
};

// The panes that analyse a channel pair on the spectrum settings record.
constexpr CrossKind kSpectrumPairs[] = {
    {kAnalysisTransferFunction, "CTransferFunctionGraph", "FRF", nullptr},
    {kAnalysisCoherence, "CCoherenceGraph", "ｺﾋｰﾚﾝｽ", CreateCoherenceGraph},
    {kAnalysisCrossSpectrum, "CCrossSpectrumGraph", "ｸﾛｽｽﾍﾟｸﾄﾗﾑ", nullptr},
};
constexpr CrossKind kCorrelations[] = {
    {kAnalysisAutoCorrelation, "CAutoCorrelationGraph", "自己相関", CreateAutoCorrelationGraph},
    {kAnalysisCrossCorrelation, "CCrossCorrelationGraph", "相互相関", CreateCrossCorrelationGraph},
};

GraphKindDescriptor PairPane(const CrossKind& kind) {
    GraphKindDescriptor d;
    d.kind = kind.kind;
    d.name = kind.name;
    d.comboText = kind.comboText;
    d.sampleChannels = 2;
    d.createPane = kind.create;
    d.enableKey = 100 + kind.kind;
    return d;
}

}  // namespace

void RegisterCrossChannelFamily(GraphFamilyRegistry& registry) {
    for (const CrossKind& kind : kSpectrumPairs) {
        GraphKindDescriptor d = PairPane(kind);
        d.family = CViewGraph::kFamilySpectrum;
        d.layout = {kFftSettingsSize, kFftOptionsSize};
        d.optionsLeadingOnes = 3;
        d.slider = {SliderStep::kLineFrames, SliderRange::kNone, kFftAnalysisRecord};
        d.readSampleNeed = ReadSpectrumPaneNeed;
        registry.Add(d);
    }
    for (const CrossKind& kind : kCorrelations) {
        GraphKindDescriptor d = PairPane(kind);
        d.family = CViewGraph::kFamilyCorrelation;
        d.layout = {kCorrSettingsSize, kCorrOptionsSize};
        d.optionsLeadingOnes = 1;
        d.slider = {SliderStep::kSizedFrames, SliderRange::kNone, kCorrChannelRecord};
        d.readSampleNeed = ReadCorrelationPaneNeed;
        registry.Add(d);
    }
}
