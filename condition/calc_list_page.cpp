/*
 * Edits the calculation lines of a test condition in a list, and wraps that list page in a dialog
 * of its own. The page copies the lines into lines_ when it opens, changes only that copy, and
 * writes it back in Store. Each command changes lines_ and then rebuilds the whole list control
 * from it, so row numbers and vector positions agree. Formula lines go to CCalcExprDlg, function
 * lines to the dialog matching their operator text. CCalcListDlg lets the page work on a private
 * AfterInfo and copies that to the caller only on OK.
 */
#include "condition/calc_list_page.h"

#include <cstring>
#include <utility>

#include "calc/arithmetic_line.h"
#include "calc/special_text_forms.h"
#include "condition/calc_dlg_helpers.h"
#include "condition/calc_expr_dlg.h"
#include "condition/calc_func_dlgs.h"
#include "condition/const_dlgs.h"
#include "condition/filter_dlg.h"
#include "controls/clipboard_reader.h"
#include "data/condition/device_block.h"
#include "data/condition/meas_cond.h"
#include "data/util/channel_id.h"
#include "platform/gui/controls.h"

namespace {

struct ListColumn {
    const char* heading;
    int width;
};
// The order must match FillList, which puts the result in column 0 and its five cells in columns 1
// to 5.
const ListColumn kColumns[] = {{"ﾁｬﾈﾙ", 45},   {"演算子", 63}, {"式", 170},
                               {"ﾁｬﾈﾙ名", 55}, {"単位", 45},   {"ｺﾒﾝﾄ", 55}};

// The array's size is deduced from the argument, so the bound cannot drift from the field, and a
// field without a terminator is still read within its limits.
template <std::size_t N>
std::string Field(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// The function of a line's operator, exactly as the text forms write it; -1 for a formula.
int FunctionOfOperator(const ArithmeticInfo& line) {
    const std::string op = Field(line.assignOp);
    const std::pair<const char*, int> names[] = {
        {kFuncFilter, kFuncCodeFilter},     {kFuncDiff, kFuncCodeDiff},
        {kFuncIntegral, kFuncCodeIntegral}, {kFuncPhase, kFuncCodePhase},
        {kFuncEnvelope, kFuncCodeEnvelope}, {kFuncCvtRpm, kFuncCodeCvtRpm},
        {kFuncTimeAvg, kFuncCodeTimeAvg},   {kFuncResFreq, kFuncCodeResFreq}};
    for (const auto& [name, code] : names)
        if (op == name) return code;
    return -1;
}

// Runs a function dialog on the line's parameters (the defaults, then what the line holds);
// on OK the line takes the dialog's record in text form. A new line is proposed a result that
// none of `taken` holds.
template <class Params, class Dialog>
bool RunParams(Dialog& dialog, ArithmeticInfo& line, const std::vector<std::int32_t>& taken,
               void (*parse)(const ArithmeticInfo&, Params&),
               void (*format)(const Params&, ArithmeticInfo&)) {
    Params params;
    parse(line, params);
    dialog.SetParams(params);
    // Must come before DoModal, because the dialogs ask for their proposed result while they
    // initialise.
    dialog.SetTakenResults(taken);
    if (dialog.DoModal() != IDOK) return false;
    dialog.GetParams(params);
    // The text form is written into a blank line, so nothing of the old line survives unless the
    // parameters carried it. On cancel the caller's line has not been touched.
    ArithmeticInfo written;
    format(params, written);
    line = written;
    return true;
}

}  // namespace

CCalcListPage::CCalcListPage(CWnd* parent) : CConditionPage(kCalcListPageId, parent) {
    AddControlNotify(kCalcAddFormula, BN_CLICKED, &CCalcListPage::OnAddFormula);
    AddControlNotify(kCalcAddFunction, BN_CLICKED, &CCalcListPage::OnAddFunction);
    AddControlNotify(kCalcEdit, BN_CLICKED, &CCalcListPage::OnEdit);
    AddControlNotify(kCalcCopy, BN_CLICKED, &CCalcListPage::OnCopy);
    AddControlNotify(kCalcDelete, BN_CLICKED, &CCalcListPage::OnDelete);
    AddControlNotify(kCalcUp, BN_CLICKED, &CCalcListPage::OnMoveUp);
    AddControlNotify(kCalcDown, BN_CLICKED, &CCalcListPage::OnMoveDown);
    AddControlNotify(kCalcConstants, BN_CLICKED, &CCalcListPage::OnConstants);
    AddNotify(kCalcList, NM_DBLCLK, &CCalcListPage::OnListDoubleClick);
}

// Set this before the page window is created: OnInitDialog loads the lines from after_ once and
// does not look again. Clearing the other layout keeps at most one condition set.
void CCalcListPage::SetCondition(GxMeasCond* condition, AfterInfo* after) {
    condition_ = condition;
    lxCondition_ = nullptr;
    after_ = after;
}

void CCalcListPage::SetLxCondition(LxMeasCond* condition, AfterInfo* after) {
    lxCondition_ = condition;
    condition_ = nullptr;
    after_ = after;
}

void CCalcListPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kCalcList, listCtrl_);
}

BOOL CCalcListPage::OnInitDialog() {
    // The base call comes first, since listCtrl_ must be attached to its window through
    // DoDataExchange before it can be set up.
    CConditionPage::OnInitDialog();
    listCtrl_.Setup(kReportFullRow);
    for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
        listCtrl_.InsertColumn(c, kColumns[c].heading, LVCFMT_LEFT, kColumns[c].width);
    LoadList();
    FillList(0);
    return TRUE;
}

// Copies the records, so later edits do not reach after_ until Store. Missing after-information or
// a count below 1 gives an empty list.
void CCalcListPage::LoadList() {
    lines_.clear();
    if (after_ && after_->pArithmeticInfo && after_->numOfArithmetic >= 1)
        lines_.assign(after_->pArithmeticInfo, after_->pArithmeticInfo + after_->numOfArithmetic);
}

void CCalcListPage::FillList(int select) {
    listCtrl_.DeleteAllItems();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const ArithmeticInfo& line = lines_[i];
        const int row = listCtrl_.InsertItem(static_cast<int>(i), Field(line.result));
        const std::string cells[] = {Field(line.assignOp), Field(line.formula), Field(line.name),
                                     Field(line.unit), Field(line.remarks)};
        for (int c = 0; c < 5; ++c) listCtrl_.SetItemText(row, c + 1, cells[c]);
    }
    // A row out of range selects nothing. Callers use this by passing size - 1, which is -1 for an
    // empty list.
    if (select >= 0 && select < static_cast<int>(lines_.size()))
        listCtrl_.SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Focus returns to the list after each command, so the keyboard keeps working on the selected
    // row.
    listCtrl_.SetFocus();
}

// Gives -1 while the control has no window, when nothing is selected, or when the row lies beyond
// lines_, so callers can index lines_ with any result that is not negative.
int CCalcListPage::CurrentRow() const {
    const int row = listCtrl_.GetSafeHwnd() ? listCtrl_.GetNextItem(-1, LVNI_SELECTED) : -1;
    return row >= 0 && row < static_cast<int>(lines_.size()) ? row : -1;
}

// Replaces the stored lines as a whole, so deletions and moves carry over as well; an empty list
// passes null with a count of 0.
bool CCalcListPage::Store() {
    if (!after_) return true;
    ReplaceArithmeticLines(*after_, lines_.empty() ? nullptr : lines_.data(),
                           static_cast<std::int32_t>(lines_.size()));
    return true;
}

bool CCalcListPage::RunFunctionDialog(int code, ArithmeticInfo& line) {
    // The lookup dialogs search the condition's virtual channels and its lines alike.
    auto withCondition = [this](auto& dialog) {
        if (condition_)
            dialog.SetCondition(condition_, after_, 2);
        else if (lxCondition_)
            dialog.SetLxCondition(lxCondition_, after_, 2);
    };
    // The list's results, stored or not, and the channels the condition already has.
    std::vector<std::int32_t> taken = VirtualChannelsOf(after_);
    for (const ArithmeticInfo& other : lines_) taken.push_back(ParseChannelName(Field(other.result)));
    switch (code) {
        case kFuncCodeFilter: {
            CFilterDlg dialog("OK", true);
            if (condition_)
                dialog.SetCondition(condition_);
            else if (lxCondition_)
                dialog.SetLxCondition(lxCondition_);
            if (after_) dialog.SetAfterInfo(after_);
            // Resampled channels run at their line's rate, stored or not.
            std::vector<ResampledRate> rates;
            // Taken from lines_ and not from after_, so that a resampling line added in this
            // session already counts.
            for (const ArithmeticInfo& other : lines_) {
                if (Field(other.assignOp) != kFuncResFreq) continue;
                ResFreqParams resampling;
                ParseResFreqDef(other, resampling);
                rates.push_back({resampling.result, static_cast<double>(resampling.rate)});
            }
            dialog.SetResampledRates(rates);
            FilterPlotSettings& shared = SharedFilterPlotSettings();
            // The dialog works on a copy of the shared plot settings, and the copy is written back
            // only after OK; a cancelled dialog leaves them alone.
            dialog.plotSettings = shared;
            if (!RunParams<FilterParams>(dialog, line, taken, ParseFilterDef, FormatFilterDef)) return false;
            shared = dialog.plotSettings;
            return true;
        }
        case kFuncCodeDiff: {
            CDiffDlg dialog(true);
            return RunParams<DiffParams>(dialog, line, taken, ParseDiffDef, FormatDiffDef);
        }
        case kFuncCodeIntegral: {
            CIntegralDlg dialog("OK", true);
            return RunParams<IntegralParams>(dialog, line, taken, ParseIntegralDef, FormatIntegralDef);
        }
        case kFuncCodePhase: {
            CPhaseDlg dialog;
            withCondition(dialog);
            return RunParams<PhaseParams>(dialog, line, taken, ParsePhaseDef, FormatPhaseDef);
        }
        case kFuncCodeEnvelope: {
            CEnvelopeDlg dialog("OK", true);
            return RunParams<EnvelopeParams>(dialog, line, taken, ParseEnvelopeDef, FormatEnvelopeDef);
        }
        case kFuncCodeCvtRpm: {
            CRpmConvDlg dialog("");
            withCondition(dialog);
            return RunParams<RpmParams>(dialog, line, taken, ParseRpmDef, FormatRpmDef);
        }
        case kFuncCodeTimeAvg: {
            CTimeAvgDlg dialog;
            withCondition(dialog);
            return RunParams<TimeAvgParams>(dialog, line, taken, ParseTimeAvgDef, FormatTimeAvgDef);
        }
        case kFuncCodeResFreq: {
            CResFreqDlg dialog;
            withCondition(dialog);
            return RunParams<ResFreqParams>(dialog, line, taken, ParseResFreqDef, FormatResFreqDef);
        }
        // An unknown code runs no dialog and reports false, so callers treat it like a cancel.
        default:
            return false;
    }
}

void CCalcListPage::OnAddFormula() {
    // The blank line goes in first because the formula dialog edits an entry of the vector by
    // index. Cancel takes it out again.
    lines_.push_back(ArithmeticInfo{});
    CCalcExprDlg dialog;
    dialog.SetEntry(&lines_, static_cast<int>(lines_.size()) - 1);
    if (dialog.DoModal() != IDOK) lines_.pop_back();
    // Runs after a cancel too: the last remaining line is then selected, or none if the list is
    // empty.
    FillList(static_cast<int>(lines_.size()) - 1);
}

void CCalcListPage::OnAddFunction() {
    CCalcFuncDlg chooser;
    if (chooser.DoModal() != IDOK) return;
    ArithmeticInfo line;
    if (!RunFunctionDialog(chooser.functionCode, line)) return;
    // Unlike a formula, a function line is appended only after OK, so a cancel leaves both the
    // list and its selection alone.
    lines_.push_back(line);
    FillList(static_cast<int>(lines_.size()) - 1);
}

void CCalcListPage::OnEdit() {
    const int row = CurrentRow();
    if (row < 0) return;
    // The function dialogs write to a copy, which replaces the row only after OK.
    ArithmeticInfo copy = lines_[static_cast<std::size_t>(row)];
    const int code = FunctionOfOperator(copy);
    if (code >= 0) {
        if (!RunFunctionDialog(code, copy)) return;
        lines_[static_cast<std::size_t>(row)] = copy;
        FillList(row);
        return;
    }
    CCalcExprDlg dialog;
    dialog.SetEntry(&lines_, row);
    // The return value is not needed: the dialog writes into lines_ itself, and only when OK
    // succeeds.
    dialog.DoModal();
    FillList(row);
}

void CCalcListPage::OnCopy() {
    const int row = CurrentRow();
    if (row < 0) return;
    // push_back may be given an element of its own vector, even when it has to grow. The copy goes
    // to the end and keeps the original's result name.
    lines_.push_back(lines_[static_cast<std::size_t>(row)]);
    FillList(static_cast<int>(lines_.size()) - 1);
}

void CCalcListPage::OnDelete() {
    const int row = CurrentRow();
    if (row < 0) return;
    lines_.erase(lines_.begin() + row);
    // The selection stays at the same position, or moves to the new last line. Deleting row 2 of 3
    // selects row 1, and deleting the only line gives -1, which selects nothing.
    FillList(row < static_cast<int>(lines_.size()) ? row : static_cast<int>(lines_.size()) - 1);
}

void CCalcListPage::OnMoveUp() {
    const int row = CurrentRow();
    if (row < 0) return;
    // Nothing to swap with, but the refill still returns the focus from the button to the list.
    // OnMoveDown does the same at the last row.
    if (row == 0) {
        FillList(0);
        return;
    }
    std::swap(lines_[static_cast<std::size_t>(row)], lines_[static_cast<std::size_t>(row - 1)]);
    // The selection follows the moved line, so repeated clicks carry the same line further up.
    FillList(row - 1);
}

void CCalcListPage::OnMoveDown() {
    const int row = CurrentRow();
    if (row < 0) return;
    if (row + 1 >= static_cast<int>(lines_.size())) {
        FillList(row);
        return;
    }
    std::swap(lines_[static_cast<std::size_t>(row)], lines_[static_cast<std::size_t>(row + 1)]);
    FillList(row + 1);
}

void CCalcListPage::OnConstants() {
    RunConstantsDialog(this);
}

void CCalcListPage::OnListDoubleClick(NMHDR*, LRESULT* result) {
    OnEdit();
    *result = 0;
}

BOOL CCalcListPage::PreTranslateMessage(MSG* msg) {
    // A negative GetKeyState means that the key is down. Ctrl+A appends the clipboard's lines
    // here; it does not select all.
    if (msg->message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0) {
        switch (msg->wParam) {
            case 'C':
                listCtrl_.CopyToClipboard();
                break;
            case 'V':
                PasteReplace();
                break;
            case 'A':
                PasteAppend();
                break;
            default:
                break;
        }
    }
    // The message goes on to the base class even after a shortcut was handled.
    return CConditionPage::PreTranslateMessage(msg);
}

void CCalcListPage::PasteReplace() {
    Paste(true);
}

void CCalcListPage::PasteAppend() {
    Paste(false);
}

void CCalcListPage::Paste(bool replace) {
    std::string text;
    // Nothing to read, or nothing there, leaves the list as it is.
    if (!ReadClipboardText(text, false) || text.empty()) return;
    std::vector<std::string> rows;
    // The step past each line break happens at the end of the body. "H\r\nA\r\n" gives the rows
    // "H" and "A": a final line break adds no empty row, and the carriage returns are stripped.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(start, end - start);
        if (!row.empty() && row.back() == '\r') row.pop_back();
        rows.push_back(std::move(row));
        start = end + 1;
    }
    const std::string header = kCalcListHeader;
    // The first row must start with the list header. This is tested before anything is cleared, so
    // unrelated clipboard text cannot empty the list.
    if (rows.empty() || rows.front().compare(0, header.size(), header) != 0) return;
    // With replace set, a clipboard holding only the header leaves an empty list.
    if (replace) lines_.clear();
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].empty()) continue;
        // Each row starts blank, so a short row takes nothing from the one before.
        ArithmeticInfo line;
        ParseArithmeticLine(&line, rows[i].c_str(), '\t');
        lines_.push_back(line);
    }
    FillList(static_cast<int>(lines_.size()) - 1);
}

CCalcListDlg::CCalcListDlg(const char* buttonText, CWnd* parent)
    : CDialog(kCalcListDlgId, parent),
      okText_(buttonText ? buttonText : ""),
      working_(std::make_unique<AfterInfo>()) {
    // The working copy must be initialised before CopyAfterInfo or the page's Store touches it; it
    // also serves as it is when the caller passes no after-information.
    InitAfterInfo(*working_);
}

CCalcListDlg::~CCalcListDlg() {
    // The page's window goes before the dialog that is its parent, and both go while the members
    // they use, working_ among them, still exist.
    page_.DestroyWindow();
    DestroyWindow();
}

// Call this before the dialog runs. The caller's record is copied here and its pointer kept for
// OnOK, so it has to stay valid until the dialog closes.
void CCalcListDlg::SetCondition(GxMeasCond* condition, AfterInfo* after) {
    condition_ = condition;
    lxCondition_ = nullptr;
    callerAfter_ = after;
    if (after) CopyAfterInfo(working_.get(), after);
}

void CCalcListDlg::SetLxCondition(LxMeasCond* condition, AfterInfo* after) {
    lxCondition_ = condition;
    condition_ = nullptr;
    callerAfter_ = after;
    if (after) CopyAfterInfo(working_.get(), after);
}

BOOL CCalcListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Must come before Create, during which the page's OnInitDialog loads the lines. The page gets
    // working_, not the caller's record.
    if (condition_)
        page_.SetCondition(condition_, working_.get());
    else
        page_.SetLxCondition(lxCondition_, working_.get());
    page_.Create(kCalcListPageId, this);
    // The page sits at the dialog's top left, above the two buttons.
    RECT rect{};
    // Only the width and height of this rectangle are used, so the page keeps its template size
    // while its position is fixed at 5, 5.
    page_.GetWindowRect(&rect);
    ScreenToClient(&rect);
    page_.MoveWindow(5, 5, rect.right - rect.left, rect.bottom - rect.top);
    page_.ShowWindow(SW_SHOW);
    if (!okText_.empty()) SetDlgItemText(IDOK, okText_);
    return TRUE;
}

void CCalcListDlg::OnOK() {
    // The order matters: Store moves the edited lines into working_, and only then can working_ be
    // copied to the caller. On cancel neither step runs and the caller's record stays as it was.
    page_.Store();
    if (callerAfter_) CopyAfterInfo(callerAfter_, working_.get());
    EndDialog(IDOK);
}
