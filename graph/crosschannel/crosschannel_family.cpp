#include "graph/crosschannel/crosschannel_family.h"

#include "graph/core/fft_settings_pages.h"
#include "graph/core/graph_family.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/pane_sample_need.h"
#include "graph/crosschannel/corr_settings_pages.h"
#include "graph/crosschannel/cross_spectrum_graph.h"
#include "graph/crosschannel/crosschannel_graph.h"
#include "manager/view_types.h"

namespace {

struct CrossKind {
    int kind;
    const char* comboText;
    CGraph2D* (*create)(int paneLayout, int panePosition, CWnd* hostView);
};

// The panes that analyse a channel pair on the spectrum settings record.
constexpr CrossKind kSpectrumPairs[] = {
    {kAnalysisTransferFunction, "FRF", CreateTransferFunctionGraph},
    {kAnalysisCoherence, "ｺﾋｰﾚﾝｽ", CreateCoherenceGraph},
    {kAnalysisCrossSpectrum, "ｸﾛｽｽﾍﾟｸﾄﾗﾑ", CreateCrossSpectrumGraph},
};
constexpr CrossKind kCorrelations[] = {
    {kAnalysisAutoCorrelation, "自己相関", CreateAutoCorrelationGraph},
    {kAnalysisCrossCorrelation, "相互相関", CreateCrossCorrelationGraph},
};

GraphKindDescriptor PairPane(const CrossKind& kind) {
    GraphKindDescriptor d;
    d.kind = kind.kind;
    d.comboText = kind.comboText;
    d.sampleChannels = 2;
    d.createPane = kind.create;
    return d;
}

// The spectrum record a pair pane takes from another spectrum pane: density "PS", and the
// amplitude axis reset unless the unit suits the new kind.
void FitSpectrumRecord(std::span<BYTE> record, int newKind, int) {
    WriteInt32At(record, kFftDensity, 0);
    const int unit = ReadInt32At(record, kFftAmplitudeUnit);
    const bool linearDb = unit == 4 && ReadInt32At(record, kFftAmplitudeAxis + kAxisScale) == 0;
    if (newKind == kAnalysisTransferFunction && !(unit == 1 || linearDb)) {
        ResetAxisAt(record, kFftAmplitudeAxis);
        WriteInt32At(record, kFftAmplitudeUnit, 1);
    } else if (newKind == kAnalysisCoherence) {
        ResetAxisAt(record, kFftAmplitudeAxis);
    } else if (newKind == kAnalysisCrossSpectrum && !(unit == 0 || unit == 5 || linearDb)) {
        ResetAxisAt(record, kFftAmplitudeAxis);
        WriteInt32At(record, kFftAmplitudeUnit, 0);
    }
}

// The analysis page opens for the parameter command; a pane that averages over its range keeps
// its channels, frame and overlap.
bool SetUpCorrPages(CGraphSettingsDlg& dialog, const GraphSettingsRequest& request) {
    CorrGraphSettings* record = RecordOf<CorrGraphSettings>(request.blocks);
    if (!record) return false;
    const std::span<BYTE> options = request.blocks->GetOptionsBlock();
    const int lock = options.size() >= 4 && ReadInt32At(options, 0) == 0 ? 1 : 0;
    SetCorrelationSettings(dialog, record, request.graphKind, request.parameters ? 3 : 0, request.monitoring,
                           lock);
    return true;
}

}  // namespace

void RegisterCrossChannelFamily(GraphFamilyRegistry& registry) {
    RegisterCorrSettingsTemplates();
    // The transfer-function, coherence and cross-spectrum panes are edited on the spectrum pages.
    RegisterSpectrumSettings(registry);
    for (const CrossKind& kind : kSpectrumPairs) {
        GraphKindDescriptor d = PairPane(kind);
        d.family = CViewGraph::kFamilySpectrum;
        d.slider = {SliderStep::kLineFrames, SliderRange::kNone, kFftAnalysisRecord};
        d.readSampleNeed = ReadSpectrumPaneNeed;
        d.carry = {kFftSettingsSize, kFftOptionsSize};
        d.carry.fit = FitSpectrumRecord;
        registry.Add(d);
    }
    for (const CrossKind& kind : kCorrelations) {
        GraphKindDescriptor d = PairPane(kind);
        d.family = CViewGraph::kFamilyCorrelation;
        d.slider = {SliderStep::kSizedFrames, SliderRange::kNone, kCorrChannelRecord};
        d.readSampleNeed = ReadCorrelationPaneNeed;
        d.carry = {kCorrSettingsSize, kCorrOptionsSize};
        registry.Add(d);
    }
    registry.AddSettingsFamily({CViewGraph::kFamilyCorrelation, SetUpCorrPages});
}
