// CAveragingDlg (template 224): the averaging of the current spectrum, correlation or tracking
// graph: direction (overlapping frames or one frame per trigger), mode, overlap and number of
// frames. The items offered and the fields enabled depend on the graph kind. An overlap outside
// 0..99 keeps the dialog open. User-interface thread only.
#pragma once

#include "dsp/spectrum_analysis_record.h"
#include "graph/core/averaging_mode_names.h"
#include "manager/view_types.h"
#include "platform/gui/dialog.h"

// The graph's averaging record, as the graphs hand it out and take it back.
using AveragingSettings = SpectrumAveraging;

class CAveragingDlg : public CDialog {
public:
    explicit CAveragingDlg(CWnd* parent = nullptr);

    // `graphKind` as the graph settings dialog numbers it (graph/core/graph_kinds.h).
    void SetParams(const AveragingSettings& settings, int graphKind);
    void GetParams(AveragingSettings* settings) const { *settings = settings_; }

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnDirectionChanged();

    AveragingSettings settings_{};
    int graphKind_ = kAnalysisFft2D;
};
