/*
 * Asks for the centimetres per division of a strip print and shows how long the strip would
 * become. The mode and its length sources are set before the dialog opens, since the start-up code
 * decides from them which edits and read-outs are in use. Leaving an edit works the length out
 * again from the texts. OK runs the print set-up and only then reads the edits into the scales,
 * which count for the caller only after IDOK.
 */
#include "graph/core/long_print_dlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/util/error_info.h"
#include "graph/core/graph_context.h"
#include "graph/core/graph_family.h"
#include "graph/core/graph_printer.h"
#include "manager/data_manager.h"
#include "manager/view_types.h"
#include "platform/gui/messages.h"
#include "platform/message_box.h"

namespace {

// The strip's parts in front of its data: the header and scale area of the T-Y strip, and the
// fixed part of the 3D strips (cm); one T-Y scale column is 0.48 cm wide.
constexpr double kTyLeadCm = 6.5;
constexpr double kTyScaleColumnCm = 0.48;
constexpr double k3DLeadCm = 6.76;
// The T-Y band is trunc(Y x 100) units high per division: at least one.
constexpr double kMinTyYScale = 0.01;

// A text of blanks alone gives an empty string; the early return is needed because substr throws
// when it starts at npos.
std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

CLongPrintDlg::CLongPrintDlg(CWnd* parent) : CDialog(kLongPrintDlgId, parent) {
    for (int id : {kLongPrintXEdit, kLongPrintYEdit, kLongPrintZEdit}) {
        AddControlNotify(id, EN_KILLFOCUS, &CLongPrintDlg::ShowMaxLength);
    }
}

CLongPrintDlg::~CLongPrintDlg() = default;

// An unknown type or a negative mode returns before any member changes. Otherwise both sources are
// replaced, so the one a caller leaves out becomes zero.
void CLongPrintDlg::SetKindScales(int viewType, CGraphPrinter* job, const StripLengthSource& strip,
                                  const TyStripSource& tyStrip) {
    const GraphKindDescriptor* kind = GraphFamilies().FindView(viewType);
    if (!kind || kind->longPaperMode < 0) return;
    job_ = job;
    strip_ = strip;
    tyStrip_ = tyStrip;
    mode_ = kind->longPaperMode;
}

void CLongPrintDlg::SetTyScales(CGraphPrinter* job, const TyStripSource& source) {
    SetKindScales(kViewMainTy, job, {}, source);
}

void CLongPrintDlg::SetFft3DScales(CGraphPrinter* job, const StripLengthSource& source) {
    SetKindScales(kViewFft3D, job, source);
}

void CLongPrintDlg::SetCbTrackingScales(CGraphPrinter* job, const StripLengthSource& source) {
    SetKindScales(kViewCbTrack3D, job, source);
}

void CLongPrintDlg::SetCrTrackingScales(CGraphPrinter* job, const StripLengthSource& source) {
    SetKindScales(kViewCrTrack3D, job, source);
}

void CLongPrintDlg::SetFreqTrackingScales(CGraphPrinter* job, const StripLengthSource& source) {
    SetKindScales(kViewFreqTrack3D, job, source);
}

// Without a job, OnOK prints through a printer object of its own; the mode is taken as given.
void CLongPrintDlg::SetBatchMode(int mode) {
    mode_ = mode;
    batch_ = 1;
    job_ = nullptr;
}

BOOL CLongPrintDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(kLongPrintXEdit, "1.0");
    SetDlgItemText(kLongPrintYEdit, "1.0");
    SetDlgItemText(kLongPrintZEdit, Is3D() ? "1.0" : "");
    if (CWnd* z = GetDlgItem(kLongPrintZEdit)) z->EnableWindow(Is3D() ? TRUE : FALSE);
    if (batch_) {
        SetDlgItemText(kLongPrintMaxLength, "");
        SetDlgItemText(kLongPrintMaxLabel, "");
        SetDlgItemText(kLongPrintMaxUnit, "");
        return TRUE;
    }
    // Cleared first, because ShowMaxLength leaves the old text standing when no length can be
    // worked out.
    SetDlgItemText(kLongPrintMaxLength, "");
    ShowMaxLength();
    SetDlgItemText(kLongPrintMaxLabel, "最大長");
    SetDlgItemText(kLongPrintMaxUnit, "cm");
    return TRUE;
}

// Writes *value only on success. atof reads a leading number, so "2.5cm" gives 2.5, while "abc"
// gives 0 and fails against a minimum of 0.
bool CLongPrintDlg::ReadScale(int id, double minimum, double* value) const {
    const std::string text = Trimmed(GetDlgItemText(id));
    if (text.empty()) return false;
    const double v = std::atof(text.c_str());
    // Negated so that a NaN fails too; atof also accepts "inf", which isfinite turns away.
    if (!(v > minimum) || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

std::string CLongPrintDlg::ComputeMaxLength() {
    char text[64] = {};
    if (!Is3D()) {
        double x = 0.0;
        CDataManager* manager = GetGraphDataManager();
        if (!ReadScale(kLongPrintXEdit, 0.0, &x) || !manager) return {};
        const double msPerDiv = tyStrip_.msPerDiv;
        if (!(msPerDiv > 0.0)) return {};
        const int columns = tyStrip_.scaleColumns;
        // Counted in whole hundredths of a centimetre, with one division added. A data length of
        // 10000 at 1000 per division and x = 1 gives 1100, or 11 cm; two scale columns and the
        // lead make it 18.46.
        const double length = std::trunc((manager->GetDataLength() / msPerDiv + 1.0) * x * 100.0);
        std::snprintf(text, sizeof text, "%.2f", length * 0.01 + columns * kTyScaleColumnCm + kTyLeadCm);
        return text;
    }
    double y = 0.0;
    double z = 0.0;
    if (!ReadScale(kLongPrintYEdit, 0.0, &y) || !ReadScale(kLongPrintZEdit, 0.0, &z)) return {};
    // The axis amount that one hundredth of a centimetre covers; a zero division would make the
    // length below divide by zero.
    const double a = strip_.yDivision / (y * 100.0);
    const double b = strip_.zDivision / (z * 100.0);
    if (!(a > 0.0) || !(b > 0.0)) return {};
    // Amplitude range and trace depth add up along the strip. With a = 0.1, a range of 50 gives
    // 500; with b = 0.5, a last trace at 300 gives 600; 1100 units and the lead make 17.76 cm.
    const double length = std::trunc((strip_.yMaximum - strip_.yMinimum) / a + strip_.lastTraceValue / b);
    std::snprintf(text, sizeof text, "%g", length * 0.01 + k3DLeadCm);
    return text;
}

void CLongPrintDlg::ShowMaxLength() {
    if (batch_ || !m_hWnd) return;
    const std::string text = ComputeMaxLength();
    // A missing or invalid value keeps what is shown.
    if (!text.empty()) SetDlgItemText(kLongPrintMaxLength, text);
}

bool CLongPrintDlg::CheckScale(int id, char axis, double* value) {
    if (ReadScale(id, 0.0, value)) {
        // The extra bound holds for the T-Y band alone: 0.005 passes ReadScale but is refused
        // here, with *value already written.
        if (axis != 'Y' || Is3D() || *value >= kMinTyYScale) return true;
        plat::MessageBox(m_hWnd, "Y軸エラー [ 0.01 <= 設定値 ]", kErrorCaption, MB_OK);
    } else {
        const char* text = axis == 'X'   ? "X軸エラー [ 0 < 設定値 ]"
                           : axis == 'Y' ? "Y軸エラー [ 0 < 設定値 ]"
                                         : "Z軸エラー [ 0 < 設定値 ]";
        plat::MessageBox(m_hWnd, text, kErrorCaption, MB_OK);
    }
    if (CWnd* edit = GetDlgItem(id)) edit->SetFocus();
    return false;
}

// A set-up that is cancelled or fails closes the dialog as cancelled. A refused scale keeps it
// open, so the next press runs the set-up again; scales accepted before the refused one are
// already stored.
void CLongPrintDlg::OnOK() {
    CGraphPrinter batchPrinter;
    CGraphPrinter* printer = batch_ ? &batchPrinter : job_;
    if (!printer || printer->PrintSetup() != TRUE) {
        EndDialog(IDCANCEL);
        return;
    }
    if (!CheckScale(kLongPrintXEdit, 'X', &xScale_) || !CheckScale(kLongPrintYEdit, 'Y', &yScale_)) return;
    if (Is3D() && !CheckScale(kLongPrintZEdit, 'Z', &zScale_)) return;
    EndDialog(IDOK);
}
