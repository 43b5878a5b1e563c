// CLongPrintDlg: the scale of a long continuous-paper print (dialog 180 "長尺紙印刷 設定"):
// the length of one division of each axis on paper in centimetres, and the strip's resulting
// maximum length. Its print button runs the print set-up of the job first, then checks the
// values; the caller reads the scales after OK and hands them to its job.
// User-interface thread only.
#pragma once

#include <string>

#include "platform/gui/dialog.h"

class CGraphPrinter;

constexpr UINT kLongPrintDlgId = 180;
constexpr int kLongPrintXEdit = 1044;
constexpr int kLongPrintYEdit = 1049;
constexpr int kLongPrintZEdit = 1048;
constexpr int kLongPrintMaxLength = 1461;
constexpr int kLongPrintMaxLabel = 1476;
constexpr int kLongPrintMaxUnit = 1477;

// Which graph the dialog serves; each kind with a strip print names its mode in its descriptor.
enum LongPrintMode {
    kLongPrintFft3D = 0,
    kLongPrintTy = 1,
    kLongPrintCbTracking = 2,
    kLongPrintCrTracking = 3,
    kLongPrintFreqTracking = 4,
};
// What a 3D graph's strip length depends on: its amplitude (Y) axis, the division of its time
// or rotation (Z) axis, and the first value of its last trace (frame time or step value).
struct StripLengthSource {
    double yDivision = 0.0;
    double yMinimum = 0.0;
    double yMaximum = 0.0;
    double zDivision = 0.0;
    double lastTraceValue = 0.0;
};

// What the T-Y strip's length depends on beside the data length: the graph's time per division
// and the scale columns in front of the strip.
struct TyStripSource {
    double msPerDiv = 0.0;
    int scaleColumns = 0;
};

class CLongPrintDlg : public CDialog {
public:
    explicit CLongPrintDlg(CWnd* parent = nullptr);
    ~CLongPrintDlg() override;

    // The scales of the strip print of a view of the type: the mode is the one its descriptor
    // gives; a type without a strip print leaves the dialog as it is. The T-Y mode reads `tyStrip`,
    // the others `strip`.
    void SetKindScales(int viewType, CGraphPrinter* job, const StripLengthSource& strip,
                       const TyStripSource& tyStrip = {});
    void SetTyScales(CGraphPrinter* job, const TyStripSource& source);
    void SetFft3DScales(CGraphPrinter* job, const StripLengthSource& source);
    void SetCbTrackingScales(CGraphPrinter* job, const StripLengthSource& source);
    void SetCrTrackingScales(CGraphPrinter* job, const StripLengthSource& source);
    void SetFreqTrackingScales(CGraphPrinter* job, const StripLengthSource& source);
    // The batch long-paper print: no job, no length shown; set-up on the current printer.
    void SetBatchMode(int mode);

    // cm per division, as accepted by OK (Z not in the T-Y mode).
    double GetXScale() const { return xScale_; }
    double GetYScale() const { return yScale_; }
    double GetZScale() const { return zScale_; }
    int GetMode() const { return mode_; }

    BOOL OnInitDialog() override;
    // The print button.
    void OnOK() override;

    // The maximum length text, or empty when a value it needs is missing or not positive.
    std::string ComputeMaxLength();

private:
    void ShowMaxLength();
    bool Is3D() const { return mode_ != kLongPrintTy; }
    // Reads one axis edit: an empty text or a leading number not above `minimum` fails.
    bool ReadScale(int id, double minimum, double* value) const;
    // The same with the axis's message and the focus on its edit.
    bool CheckScale(int id, char axis, double* value);

    int batch_ = 0;
    double xScale_ = 0.0;
    double yScale_ = 0.0;
    double zScale_ = 0.0;
    CGraphPrinter* job_ = nullptr;
    TyStripSource tyStrip_;
    StripLengthSource strip_;
    int mode_ = kLongPrintTy;
};
