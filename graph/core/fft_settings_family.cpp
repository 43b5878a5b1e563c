/*
 * Connects the spectrum record with the graph settings dialog. RegisterSpectrumSettings enters
 * SetUpFftPages in the registry; given a request, that function finds the record, works out the
 * parameter lock and passes both to SetFftSettings, which hands the dialog an FftSettingsPages.
 * This object duplicates the record, lets its four pages edit the duplicate and writes the
 * caller's record in Commit, so edits that are not committed leave it as it was.
 */
#include <memory>

#include "graph/core/fft_analysis_page.h"
#include "graph/core/fft_settings_pages.h"
#include "graph/core/graph_family.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/graph_settings_dlg.h"
#include "manager/view_types.h"

namespace {

// The tab of the analysis page, which the parameter command opens.
constexpr int kAnalysisTab = 3;

class FftSettingsPages : public SettingsFamilyPages {
public:
    FftSettingsPages(SpectrumGraphSettings* record, int graphKind, int monitoring, int stateBit20,
                     int parameterLock, int stateBit80)
        : record_(record),
          copy_(std::make_unique<SpectrumGraphSettings>(*record)),
          graphKind_(graphKind),
          monitoring_(monitoring),
          stateBit20_(stateBit20),
          parameterLock_(parameterLock),
          stateBit80_(stateBit80) {}

    // Setup comes before AddPage because the display, plot and cursor pages keep a bare pointer to
    // the copy and dereference it in OnInitDialog without a null check.
    void AddPages(CGraphSettingsDlg& dialog) override {
        display_.Setup(copy_.get(), graphKind_, monitoring_);
        plot_.Setup(copy_.get(), graphKind_);
        cursor_.Setup(copy_.get(), graphKind_);
        analysis_.Setup(copy_.get(), graphKind_, monitoring_, stateBit20_, parameterLock_, stateBit80_);
        dialog.AddPage(&display_, "表示");
        dialog.AddPage(&plot_, "ﾌﾟﾛｯﾄ");
        dialog.AddPage(&cursor_, "ｶｰｿﾙ");
        dialog.AddPage(&analysis_, "FFTﾊﾟﾗﾒｰﾀ");
    }
    // The amplitude unit chosen on the analysis page decides the scales the display offers.
    void AfterStore(CSettingsPage* page) override {
        if (page == &analysis_) display_.RefreshAmplitudeAxis();
    }
    // Copies the whole record at once, so the settings of all pages reach the caller together.
    void Commit() override { *record_ = *copy_; }

private:
    // Borrowed from the caller; it must still be alive whenever Commit runs.
    SpectrumGraphSettings* record_;
    // Declared ahead of the pages, so it is destroyed after them and their pointers stay valid.
    std::unique_ptr<SpectrumGraphSettings> copy_;
    int graphKind_;
    int monitoring_;
    int stateBit20_;
    int parameterLock_;
    int stateBit80_;
    CFftDisplayPage display_;
    CFftPlotPage plot_;
    CFftCursorPage cursor_;
    CFftAnalysisPage analysis_;
};

// An averaging-state word behind the record: 0 means the graph averages, which locks its
// analysis parameters.
bool OptionWordIsZero(CGraphSettingsBlocks* blocks, int word) {
    const std::span<BYTE> options = blocks ? blocks->GetOptionsBlock() : std::span<BYTE>{};
    // Words are four bytes: word 2 starts at byte 8 and needs a block of 12. A missing or shorter
    // block gives false, hence no lock.
    const std::size_t at = static_cast<std::size_t>(word) * 4;
    return options.size() >= at + 4 && ReadInt32At(options, at) == 0;
}

bool SetUpFftPages(CGraphSettingsDlg& dialog, const GraphSettingsRequest& request) {
    SpectrumGraphSettings* record = RecordOf<SpectrumGraphSettings>(request.blocks);
    if (!record) return false;
    const int kind = request.graphKind;
    int lock = OptionWordIsZero(request.blocks, 0) ? 1 : 0;
    if (kind == kAnalysisFft2D && OptionWordIsZero(request.blocks, 2)) lock = 1;
    // Has to come last: the contour kind drops a lock that word 0 has just set.
    if (kind == kAnalysisFftContour) lock = 0;
    SetFftSettings(dialog, record, kind, request.parameters ? kAnalysisTab : 0, request.monitoring,
                   request.stateBit20, lock, request.stateBit80);
    return true;
}

}  // namespace

void SetFftSettings(CGraphSettingsDlg& dialog, SpectrumGraphSettings* record, int graphKind, int initialTab,
                    int monitoring, int stateBit20, int parameterLock, int stateBit80) {
    if (!record) return;
    dialog.SetFamilyPages(CViewGraph::kFamilySpectrum, initialTab,
                          std::make_unique<FftSettingsPages>(record, graphKind, monitoring, stateBit20,
                                                             parameterLock, stateBit80));
}

void RegisterSpectrumSettings(GraphFamilyRegistry& registry) {
    RegisterFftSettingsTemplates();
    registry.AddSettingsFamily({CViewGraph::kFamilySpectrum, SetUpFftPages});
}
