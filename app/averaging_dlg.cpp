/*
 * Fills the averaging dialog from a private copy of the caller's settings and reads the controls
 * back into it. SetParams belongs before the dialog opens, because OnInitDialog picks the combo
 * items and greys the number fields by the graph kind stored there. A direction change then
 * switches those fields, and OnOK updates the copy that GetParams hands out.
 */
#include "app/averaging_dlg.h"

#include <string>

#include "condition/field_edit.h"
#include "graph/core/graph_family.h"
#include "graph/core/graph_kinds.h"
#include "platform/gui/messages.h"
#include "platform/message_box.h"
#include "res/calibration_dialogs.h"

namespace {

bool IsTracking(int graphKind) {
    for (int kind : {kGraphKindCrTrack3D, kAnalysisCrTrack2D, kGraphKindCbTrack3D, kAnalysisCbTrack2D,
                     kGraphKindFreqTrack3D, kAnalysisFreqTrack2D})
        if (graphKind == kind) return true;
    return false;
}

// A pane that analyses a channel pair: the two-channel spectra and the correlations. The one
// view the dialog numbers by its view type, the FFT-3D view, shares that number with no pane.
bool IsTwoChannelSpectrumOrCorrelation(int graphKind) {
    const GraphKindDescriptor* pane = GraphFamilies().FindPane(graphKind);
    // A kind without a pane descriptor counts as not two-channel, so it is still offered mode 0.
    return pane != nullptr && pane->sampleChannels == 2;
}

void Enable(CWnd* dialog, int id, bool on) {
    if (CWnd* w = dialog->GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

// Returns the item's data, not its row, because some graph kinds leave items out: without mode 0,
// row 0 carries 1 and the result is 1. No selection counts as the first row; a missing or empty
// combo gives 0.
long Selected(const CWnd* dialog, int id) {
    const auto* combo = DlgItem<CComboBox>(dialog, id);
    if (!combo || combo->GetCount() == 0) return 0;
    return static_cast<long>(combo->GetItemData(combo->GetCurSel() < 0 ? 0 : combo->GetCurSel()));
}

}  // namespace

CAveragingDlg::CAveragingDlg(CWnd* parent) : CDialog(kIdAveragingDlg, parent) {
    AddControlNotify(kIdAvgDirection, CBN_SELCHANGE, &CAveragingDlg::OnDirectionChanged);
}

void CAveragingDlg::SetParams(const AveragingSettings& settings, int graphKind) {
    settings_ = settings;
    graphKind_ = graphKind;
}

BOOL CAveragingDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* direction = DlgItem<CComboBox>(this, kIdAvgDirection)) {
        direction->ResetContent();
        AddComboItem(direction, "ｵｰﾊﾞｰﾗｯﾌﾟ", 0);
        if (!IsTracking(graphKind_)) AddComboItem(direction, "ﾄﾘｶﾞ(1 ﾌﾚｰﾑ)", 1);
        SelectComboData(direction, settings_.direction, 0);
    }
    if (auto* mode = DlgItem<CComboBox>(this, kIdAvgMode)) {
        mode->ResetContent();
        if (!IsTwoChannelSpectrumOrCorrelation(graphKind_)) AddComboItem(mode, AveragingModeName(0), 0);
        AddComboItem(mode, AveragingModeName(1), 1);
        if (graphKind_ != kAnalysisAutoCorrelation && graphKind_ != kAnalysisCrossCorrelation)
            AddComboItem(mode, AveragingModeName(2), 2);
        SelectComboData(mode, settings_.mode, 0);
    }
    SetDlgItemText(kIdAvgOverlap, std::to_string(settings_.overlap));
    SetDlgItemText(kIdAvgFrames, std::to_string(settings_.frameCount));
    if (graphKind_ == kViewFft3D || IsTracking(graphKind_)) Enable(this, kIdAvgOverlap, false);
    // Reads the combo, not settings_.direction, so the combo must be filled first: a tracking
    // graph has no item 1 and cannot match here.
    if (graphKind_ == kAnalysisFftContour || Selected(this, kIdAvgDirection) == 1) {
        Enable(this, kIdAvgOverlap, false);
        Enable(this, kIdAvgFrames, false);
    }
    return TRUE;
}

void CAveragingDlg::OnDirectionChanged() {
    if (Selected(this, kIdAvgDirection) == 1) {
        Enable(this, kIdAvgOverlap, false);
        Enable(this, kIdAvgFrames, false);
        return;
    }
    if (graphKind_ == kAnalysisFft2D || IsTwoChannelSpectrumOrCorrelation(graphKind_))
        Enable(this, kIdAvgOverlap, true);
    // The contour keeps its frame count greyed in either direction, as OnInitDialog left it.
    if (graphKind_ != kAnalysisFftContour) Enable(this, kIdAvgFrames, true);
}

void CAveragingDlg::OnOK() {
    const int overlap = ReadIntegerText(GetDlgItemText(kIdAvgOverlap));
    // Checked before the first assignment, so a refused overlap such as 100 leaves settings_
    // untouched. The text is read even while the field is greyed.
    if (overlap < 0 || overlap >= 100) return;
    settings_.direction = static_cast<std::int32_t>(Selected(this, kIdAvgDirection));
    settings_.mode = static_cast<std::int32_t>(Selected(this, kIdAvgMode));
    settings_.overlap = overlap;
    settings_.frameCount = ReadIntegerText(GetDlgItemText(kIdAvgFrames));
    EndDialog(IDOK);
}
