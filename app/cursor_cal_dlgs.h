// The modeless cursor calibration dialogs: CCursorEuCoefDlg (template 293) takes two cursor
// readings of a T-Y graph and the engineering values that belong to them; CCursorDbCalDlg
// (template 294) takes the reading at the first cursor of an FFT-2D pane and the calibration
// level. Both only collect: OK and Cancel go to the owner as messages, and the owner applies
// the request and destroys the window while it handles them, so the dialogs touch nothing of
// themselves after sending. Readings from a graph other than the bound one are ignored.
// User-interface thread only.
#pragma once

#include <string>

#include "data/condition/condition_records.h"
#include "graph/core/cursor_cal_links.h"
#include "platform/gui/dialog.h"

class CDataManager;

class CCursorEuCoefDlg : public CDialog, public CTyCursorEuLink {
public:
    CCursorEuCoefDlg();

    void SetRequest(const EuConvRequest& request, int graphId);
    void GetRequest(EuConvRequest* request) const { *request = request_; }
    // `owner` receives the OK and Cancel messages; false when the window cannot be made.
    bool CreateModeless(CWnd* owner);
    // The channel's kind is read here: a virtual channel cannot take equal engineering values.
    void SetDataManager(CDataManager* manager) { manager_ = manager; }

    void SetCursorMarker(int graphId, int index, const CursorPen& pen, int channel, const char* name,
                         const char* unit) override;
    void SetCursorValue(int graphId, int index, double value) override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    int BoundGraph() const { return graphId_; }
    const CursorPen& Pen(int index) const { return pens_[index]; }

private:
    int SelectedMode() const;
    LRESULT OnDrawItem(WPARAM id, LPARAM item);
    void OnModeChanged();
    void ShowOffsetField();
    // Everything the conversion can compute, else a message and the focus on the field.
    bool ReadFields();

    CWnd* owner_ = nullptr;
    CDataManager* manager_ = nullptr;
    EuConvRequest request_;
    int graphId_ = -1;
    std::string baseCaption_;
    CursorPen pens_[2] = {{RGB(255, 0, 0), 0, 1}, {RGB(0, 255, 0), 0, 1}};
    // A label shows its sample line once its cursor has been read (owner-drawn statics).
    bool sampleShown_[2] = {false, false};
};

class CCursorDbCalDlg : public CDialog, public CFft2DDbCalLink {
public:
    CCursorDbCalDlg();

    void SetRequest(const DbCalRequest& request, int graphId);
    void GetRequest(DbCalRequest* request) const { *request = request_; }
    bool CreateModeless(CWnd* owner);

    void SetCursorMarker(int graphId, const CursorPen& pen, int channel, const char* name,
                         const char* unit) override;
    void SetCursorValue(int graphId, double position, double display, double power, double band) override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    int BoundGraph() const { return graphId_; }
    double LastPower() const { return power_; }

private:
    int SelectedKind() const;
    LRESULT OnDrawItem(WPARAM id, LPARAM item);
    void ShowAmplitude();
    void OnKindChanged();
    void OnCursorMode();
    void OnManualMode();

    CWnd* owner_ = nullptr;
    DbCalRequest request_;
    int graphId_ = -1;
    std::string baseCaption_;
    CursorPen pen_;
    bool sampleShown_ = false;
    double power_ = 0.0;
};

// The amplitude of a spectral power for "0-P" (kind 0) or "rms" (kind 1); 0 for no power.
double AmplitudeOfPower(double power, int kind);
// The adjustment that makes `value` (of `kind`) read as `dBstandard` dB.
double DbAdjustment(double dBstandard, double value, int kind);
