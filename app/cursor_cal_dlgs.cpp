/*
 * Collects calibration input in two modeless dialogs: one pairs cursor values with engineering
 * values, the other sets a level against a dB standard. The owner hands in a request before
 * creating the window, and graph cursors then push their pens and values into the fields. OK
 * checks the fields, stores them in the request and sends the owner a message; Cancel just sends
 * one. The owner then reads the request and destroys the window, as neither dialog ends itself.
 */
#include "app/cursor_cal_dlgs.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/extraction_dlg.h"
#include "condition/field_edit.h"
#include "controls/line_combo.h"
#include "data/util/channel_id.h"
#include "graph/core/host_messages.h"
#include "manager/data_manager.h"
#include "platform/dc.h"
#include "platform/gui/controls.h"
#include "platform/gui/messages.h"
#include "platform/message_box.h"
#include "res/calibration_dialogs.h"
#include "res/resources.h"

namespace {

constexpr int kTwoPoint = 2;
constexpr int kOnePoint = 1;
// These two are modes of the dB request, while the point counts above are modes of the conversion
// request. The equal numbers belong to different fields and are not interchangeable.
constexpr int kManual = 1;
constexpr int kFromCursor = 2;
constexpr const char* kOffsetLabel = "ｵﾌｾｯﾄ";

// "%g" keeps six significant digits, so 1234567 is shown as "1.23457e+06". OK reads the fields
// back as text, which means the rounded value is the one that is used.
std::string Number(double value) {
    return FormatText("%g", value);
}

// The whole text as a finite number; blanks around it are allowed, anything else is not.
bool ReadFinite(const std::string& text, double* value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not reset it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    const double v = std::strtod(begin, &end);
    // No digits at all leaves `end` at the start. The finite test is needed because strtod also
    // accepts "inf" and "nan". On each refusal `*value` stays untouched.
    if (end == begin || errno == ERANGE || !std::isfinite(v)) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Text left over after the blanks refuses the field: "1.5 " passes, "1.5x" does not.
    if (*end != '\0') return false;
    *value = v;
    return true;
}

// A cursor label: its text where it has one ("ｵﾌｾｯﾄ"), else the sample line in the cursor's pen
// once the cursor has been seen, one pixel in from each side at the label's vertical middle.
void DrawCursorLabel(CWnd* dialog, const DRAWITEMSTRUCT& item, const CursorPen* pen) {
    CDC* dc = item.hDC;
    if (!dc) return;
    const RECT& r = item.rcItem;
    const std::string text = dialog->GetDlgItemText(static_cast<int>(item.CtlID));
    if (!text.empty()) {
        // The font and background mode are changed on a context that belongs to the caller, so its
        // state is saved and put back.
        const int saved = dc->SaveDC();
        if (CFont* font = dialog->GetFont()) dc->SelectObject(font);
        dc->SetBkMode(TRANSPARENT);
        RECT area = r;
        dc->DrawText(text, &area, DT_LEFT | DT_TOP | DT_SINGLELINE);
        dc->RestoreDC(saved);
        return;
    }
    if (pen)
        DrawPenSample(dc, pen->style, pen->width, pen->colour, r.left + 1, r.right - 1,
                      r.top + (r.bottom - r.top) / 2);
}

// The label shows the sample line from now on (its text goes).
void ShowPenSample(CWnd* dialog, int id, bool* shown) {
    *shown = true;
    // DrawCursorLabel draws the line just for an empty text, so the text must go. The explicit
    // Invalidate forces a repaint even when the text was empty before.
    dialog->SetDlgItemText(id, "");
    if (CWnd* label = dialog->GetDlgItem(id)) label->Invalidate();
}

// The caption is rebuilt from `base` on each call, so channel names do not pile up. A negative
// channel leaves the caption alone, and a null name shows as nothing after the colon.
void ShowCaption(CWnd* dialog, const std::string& base, int channel, const char* name) {
    if (channel < 0) return;
    char id[16];
    dialog->SetWindowText(base + " " + FormatChannelName(id, channel) + ":" + (name ? name : ""));
}

// A refused field: the message, then the field focused with its text selected.
void Refuse(CWnd* dialog, int id, const char* message) {
    plat::MessageBox(dialog->m_hWnd, message, kProductName, MB_OK | MB_ICONEXCLAMATION);
    FocusWholeText(dialog, id);
}

}  // namespace

// Treats `power` as the square of the 0-P amplitude: a power of 4 gives 2 for kind 0 and 2 / √2 =
// 1.41421 for the rms kind. The negated comparison also catches not-a-number, which gives 0 like a
// power of zero or below.
double AmplitudeOfPower(double power, int kind) {
    if (!(power > 0.0)) return 0.0;
    const double peak = std::sqrt(power);
    return kind == 0 ? peak : peak / std::sqrt(2.0);
}

// Brings an rms value back to 0-P, divides it by the amplitude of the standard (dB / 20 as a power
// of ten) and squares the ratio. With standard 20 and value 5, kind 0 gives (5 / 10)² = 0.25 and
// kind 1 gives (7.07107 / 10)² = 0.5.
double DbAdjustment(double dBstandard, double value, int kind) {
    const double v = kind == 1 ? value * std::sqrt(2.0) : value;
    const double q = v / std::pow(10.0, dBstandard * 0.05);
    return q * q;
}

// ---- CCursorEuCoefDlg ----------------------------------------------------------------------

CCursorEuCoefDlg::CCursorEuCoefDlg() : CDialog(kIdCursorEuCoefDlg) {
    AddControlNotify(kIdEuMode, CBN_SELCHANGE, &CCursorEuCoefDlg::OnModeChanged);
    AddMessage(WM_DRAWITEM, &CCursorEuCoefDlg::OnDrawItem);
}

// FALSE leaves any control other than the two pen labels to others. The pen is passed on just
// after its sample has been switched on, so until then a label without text stays blank.
LRESULT CCursorEuCoefDlg::OnDrawItem(WPARAM id, LPARAM lParam) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    const int index = id == kIdEuPen1 ? 0 : id == kIdEuPen2 ? 1 : -1;
    if (!item || index < 0) return FALSE;
    DrawCursorLabel(this, *item, sampleShown_[index] ? &pens_[index] : nullptr);
    return TRUE;
}

// Must come before CreateModeless, whose OnInitDialog reads the request. A negative `graphId` lets
// cursors of any graph through.
void CCursorEuCoefDlg::SetRequest(const EuConvRequest& request, int graphId) {
    request_ = request;
    graphId_ = graphId;
}

// The window is created without a parent; `owner_` is kept as the receiver of the OK and Cancel
// messages.
bool CCursorEuCoefDlg::CreateModeless(CWnd* owner) {
    owner_ = owner;
    return Create(kIdCursorEuCoefDlg, nullptr) != FALSE;
}

BOOL CCursorEuCoefDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The caption from the resource is saved before a cursor marker can add a channel to it.
    baseCaption_ = GetWindowText();
    if (auto* mode = DlgItem<CComboBox>(this, kIdEuMode)) {
        mode->ResetContent();
        AddComboItem(mode, "2点", kTwoPoint);
        AddComboItem(mode, "1点 ｵﾌｾｯﾄ", kOnePoint);
        mode->SetCurSel(request_.mode == kTwoPoint ? 0 : 1);
    }
    // strnlen stops at the end of the array, so a unit that fills it without a terminator is not
    // read past its end.
    SetDlgItemText(kIdEuUnit, std::string(request_.unit, strnlen(request_.unit, sizeof request_.unit)));
    SetDlgItemText(kIdEuInput1, Number(request_.in1));
    SetDlgItemText(kIdEuInput2, Number(request_.in2));
    SetDlgItemText(kIdEuOutput1, Number(request_.out1));
    SetDlgItemText(kIdEuOutput2, Number(request_.out2));
    // Comes after the fields are filled, because it replaces the second input and disables it.
    if (SelectedMode() == kOnePoint) ShowOffsetField();
    return TRUE;
}

// A missing or empty combo counts as two-point, and a combo without a selection as its first item,
// so the callers get a usable mode.
int CCursorEuCoefDlg::SelectedMode() const {
    const auto* mode = DlgItem<CComboBox>(this, kIdEuMode);
    if (!mode || mode->GetCount() == 0) return kTwoPoint;
    const int index = mode->GetCurSel();
    return static_cast<int>(mode->GetItemData(index < 0 ? 0 : index));
}

// In one-point mode the second input has no cursor. The label's text makes DrawCursorLabel write
// the word instead of a line, and the fixed "0" keeps the disabled field readable for ReadFields,
// which parses all four.
void CCursorEuCoefDlg::ShowOffsetField() {
    SetDlgItemText(kIdEuPen2, kOffsetLabel);
    SetDlgItemText(kIdEuInput2, "0");
    if (CWnd* edit = GetDlgItem(kIdEuInput2)) edit->EnableWindow(FALSE);
}

// Takes pen, unit and channel from the graph, replacing a unit typed before. The request follows
// the channel of the last marker received, which is the one ReadFields looks up. The sample line
// itself waits for a value or a change of mode.
void CCursorEuCoefDlg::SetCursorMarker(int graphId, int index, const CursorPen& pen, int channel,
                                       const char* name, const char* unit) {
    if ((graphId_ >= 0 && graphId != graphId_) || index < 0 || index > 1) return;
    pens_[index] = {pen.colour, pen.style, pen.width};
    SetDlgItemText(kIdEuUnit, unit ? unit : "");
    request_.channelId = channel;
    ShowCaption(this, baseCaption_, channel, name);
}

void CCursorEuCoefDlg::SetCursorValue(int graphId, int index, double value) {
    if ((graphId_ >= 0 && graphId != graphId_) || index < 0 || index > 1) return;
    const int edit = index == 0 ? kIdEuInput1 : kIdEuInput2;
    const int label = index == 0 ? kIdEuPen1 : kIdEuPen2;
    // The first cursor is used in both modes, the second just in two-point mode. In one-point mode
    // a value from the second cursor is dropped and the offset display is set again.
    if (SelectedMode() == kTwoPoint || index == 0) {
        SetDlgItemText(edit, Number(value));
        if (CWnd* field = GetDlgItem(edit)) field->EnableWindow(TRUE);
        ShowPenSample(this, label, &sampleShown_[index]);
    } else {
        ShowOffsetField();
    }
}

// Both modes start from an empty label and a cleared flag, then set up their own display. After a
// switch to two points the second input still holds its former text until a cursor or the user
// changes it.
void CCursorEuCoefDlg::OnModeChanged() {
    SetDlgItemText(kIdEuPen2, "");
    sampleShown_[1] = false;
    if (SelectedMode() == kOnePoint) {
        ShowOffsetField();
        return;
    }
    if (CWnd* edit = GetDlgItem(kIdEuInput2)) edit->EnableWindow(TRUE);
    ShowPenSample(this, kIdEuPen2, &sampleShown_[1]);
}

// Checks everything before it touches the request, so a refusal leaves the request's values as
// they were. The order of `kFields` fixes the meaning of `v`: both cursor values, then both
// engineering values.
bool CCursorEuCoefDlg::ReadFields() {
    constexpr int kFields[4] = {kIdEuInput1, kIdEuInput2, kIdEuOutput1, kIdEuOutput2};
    double v[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!ReadFinite(GetDlgItemText(kFields[i]), &v[i])) {
            Refuse(this, kFields[i], "数値を入力してください。");
            return false;
        }
    }
    const int mode = SelectedMode();
    if (mode == kTwoPoint) {
        // Two points with the same cursor value define no line, whatever their engineering values
        // are.
        if (v[0] == v[1]) {
            Refuse(this, kIdEuInput2, "2点のｶｰｿﾙ値が同じです。異なる値を設定してください。");
            return false;
        }
        const int index = manager_ ? manager_->FindChanData(request_.channelId) : -1;
        const ChanData* data = index >= 0 ? manager_->GetChanData(index) : nullptr;
        // Equal engineering values would make a flat line. They are refused just for a channel of
        // type 1 that the manager can find; without a manager or a matching channel the check is
        // skipped.
        if (data && data->type == 1 && v[2] == v[3]) {
            Refuse(this, kIdEuOutput2, "2点の工学値が同じです。異なる値を設定してください。");
            return false;
        }
    } else {
        // One-point mode demands a first cursor value and a first engineering value other than 0.
        // The second pair has to be numeric but is not tested further.
        if (v[0] == 0.0) {
            Refuse(this, kIdEuInput1, "ｶｰｿﾙ値に 0 は設定できません。");
            return false;
        }
        if (v[2] == 0.0) {
            Refuse(this, kIdEuOutput1, "工学値に 0 は設定できません。");
            return false;
        }
    }
    request_.mode = mode;
    StoreFieldText(request_.unit, GetDlgItemText(kIdEuUnit), 30);
    request_.in1 = v[0];
    request_.in2 = v[1];
    request_.out1 = v[2];
    request_.out2 = v[3];
    return true;
}

// SendMessage returns after the owner has closed the dialog, so the window is already gone when
// this method ends. The owner parks the object in a list instead of deleting it, which is what
// keeps `this` alive until then.
void CCursorEuCoefDlg::OnOK() {
    if (!ReadFields()) return;
    if (owner_) owner_->SendMessage(kMsgCursorEuCoefOk);
}

// Goes through the owner as well, since that is where the graph link and the state bits are
// cleared.
void CCursorEuCoefDlg::OnCancel() {
    if (owner_) owner_->SendMessage(kMsgCursorEuCoefCancel);
}

// ---- CCursorDbCalDlg -----------------------------------------------------------------------

CCursorDbCalDlg::CCursorDbCalDlg() : CDialog(kIdCursorDbCalDlg) {
    AddControlNotify(kIdDbValueKind, CBN_SELCHANGE, &CCursorDbCalDlg::OnKindChanged);
    AddControlNotify(kIdDbCursor, BN_CLICKED, &CCursorDbCalDlg::OnCursorMode);
    AddControlNotify(kIdDbManual, BN_CLICKED, &CCursorDbCalDlg::OnManualMode);
    AddMessage(WM_DRAWITEM, &CCursorDbCalDlg::OnDrawItem);
}

// This dialog has a single pen label; other controls are answered with FALSE.
LRESULT CCursorDbCalDlg::OnDrawItem(WPARAM id, LPARAM lParam) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (!item || id != kIdDbPen) return FALSE;
    DrawCursorLabel(this, *item, sampleShown_ ? &pen_ : nullptr);
    return TRUE;
}

void CCursorDbCalDlg::SetRequest(const DbCalRequest& request, int graphId) {
    request_ = request;
    graphId_ = graphId;
}

bool CCursorDbCalDlg::CreateModeless(CWnd* owner) {
    owner_ = owner;
    return Create(kIdCursorDbCalDlg, nullptr) != FALSE;
}

BOOL CCursorDbCalDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    baseCaption_ = GetWindowText();
    if (auto* kind = DlgItem<CComboBox>(this, kIdDbValueKind)) {
        kind->ResetContent();
        AddComboItem(kind, "0-P", 0);
        AddComboItem(kind, "rms", 1);
        SelectComboData(kind, request_.levelKind, 1);
    }
    SetDlgItemText(kIdDbStandard, Number(request_.dBstandard));
    SetDlgItemText(kIdDbValue, Number(request_.level));
    // The mode handlers are called directly, so that radio buttons, the read-only state and the
    // request's mode agree from the start. Any mode other than manual counts as cursor mode.
    if (request_.mode == kManual)
        OnManualMode();
    else
        OnCursorMode();
    return TRUE;
}

// Falls back to rms, the same default that OnInitDialog gives the combo.
int CCursorDbCalDlg::SelectedKind() const {
    const auto* kind = DlgItem<CComboBox>(this, kIdDbValueKind);
    if (!kind || kind->GetCurSel() < 0) return 1;
    return static_cast<int>(kind->GetItemData(kind->GetCurSel()));
}

// Recomputes from the stored power, not from the text shown, so switching between 0-P and rms does
// not add up rounding.
void CCursorDbCalDlg::ShowAmplitude() {
    SetDlgItemText(kIdDbValue, Number(AmplitudeOfPower(power_, SelectedKind())));
}

// The sample line appears with the marker, without waiting for a value as in the conversion
// dialog. The unit is ignored, as there is no field for it.
void CCursorDbCalDlg::SetCursorMarker(int graphId, const CursorPen& pen, int channel, const char* name,
                                      const char*) {
    if (graphId_ >= 0 && graphId != graphId_) return;
    pen_ = {pen.colour, pen.style, pen.width};
    ShowPenSample(this, kIdDbPen, &sampleShown_);
    request_.channelId = channel;
    ShowCaption(this, baseCaption_, channel, name);
}

void CCursorDbCalDlg::SetCursorValue(int graphId, double position, double, double power, double) {
    if (graphId_ >= 0 && graphId != graphId_) return;
    SetDlgItemText(kIdDbPosition, FormatText("%8.3f", position));
    // The power is kept so that a later change of the value kind can convert it again without the
    // cursor moving.
    power_ = power;
    ShowAmplitude();
}

// A value typed in manual mode is left as it is; the new kind then just changes how OK interprets
// it.
void CCursorDbCalDlg::OnKindChanged() {
    if (request_.mode != kManual) ShowAmplitude();
}

// Sets three things that must agree: the radio pair, the value field's read-only state and the
// request's mode. The field stays readable by the program, and OK takes the value from it in both
// modes.
void CCursorDbCalDlg::OnCursorMode() {
    CheckRadioButton(kIdDbCursor, kIdDbManual, kIdDbCursor);
    if (auto* value = DlgItem<CEdit>(this, kIdDbValue)) value->SetReadOnly(TRUE);
    request_.mode = kFromCursor;
}

// The counterpart of OnCursorMode: it opens the field for typing and leaves the last value there
// as a starting point.
void CCursorDbCalDlg::OnManualMode() {
    CheckRadioButton(kIdDbCursor, kIdDbManual, kIdDbManual);
    if (auto* value = DlgItem<CEdit>(this, kIdDbValue)) value->SetReadOnly(FALSE);
    request_.mode = kManual;
}

// Works on locals and fills the request after the last check, so a refused entry changes nothing
// in it. The mode and channel are already there, set by the mode handlers and the cursor marker.
void CCursorDbCalDlg::OnOK() {
    double standard = 0.0;
    double value = 0.0;
    if (!ReadFinite(GetDlgItemText(kIdDbStandard), &standard)) {
        Refuse(this, kIdDbStandard, "数値を入力してください。");
        return;
    }
    if (!ReadFinite(GetDlgItemText(kIdDbValue), &value)) {
        Refuse(this, kIdDbValue, "数値を入力してください。");
        return;
    }
    const int kind = SelectedKind();
    // A level of 0 gives an adjustment of 0. A standard of -10000 makes the divisor 10^-500, which
    // is 0 as a double, so a level of 1 gives infinity. Both are refused below, with the standard
    // field selected.
    const double adjust = DbAdjustment(standard, value, kind);
    // Zero and not-a-number are refused quietly; an infinite adjustment (a far too low
    // standard) would be stored as a reference no reading could use.
    if (!(adjust > 0.0) || !std::isfinite(adjust)) {
        FocusWholeText(this, kIdDbStandard);
        return;
    }
    request_.dBstandard = standard;
    request_.level = value;
    request_.levelKind = kind;
    request_.dBadjust = adjust;
    // As in the conversion dialog, the owner takes the request and destroys the window during this
    // call, so the request must be complete before it.
    if (owner_) owner_->SendMessage(kMsgCursorDbCalOk);
}

// The fields are not read, so what was typed is dropped; the owner marks the request as cancelled.
void CCursorDbCalDlg::OnCancel() {
    if (owner_) owner_->SendMessage(kMsgCursorDbCalCancel);
}
