// The text import's two dialogs: the delimiter choice and the grid in which the user marks
// where the sampling rate, the channel names, the units, the data columns and the number of
// data are (or types them). The grid's OK reads the data columns into channel records that the
// caller takes before the dialog goes. User-interface thread.
#pragma once

#include <string>
#include <vector>

#include "controls/cell_select_list.h"
#include "data/util/error_info.h"
#include "manager/text_import.h"
#include "platform/gui/dialog.h"

class CTextImportDelimiterDlg : public CDialog {
public:
    explicit CTextImportDelimiterDlg(const char* delimiters, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The delimiter bytes: given at construction, chosen on OK.
    std::string delimiters;
};

// Its modal run ends with 0 when the channels were read, -1 after an error (in `error`), and 1
// when the user closed it.
class CTextImportDlg : public CDialog {
public:
    static constexpr int kRead = 0;
    static constexpr int kFailed = -1;
    static constexpr int kClosed = 1;

    CTextImportDlg(const char* filePath, const char* delimiters, CWnd* parent = nullptr);
    ~CTextImportDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    // The marks shown now become the cell list of the current kind, and the typed texts are
    // taken from the edits.
    void StoreMarks();
    // Shows the marks of `kind` in place of the current ones.
    void SelectKind(int kind);
    int GetKind() const { return kind_; }

    std::string filePath;
    std::string delimiters;
    CCellSelectList grid;
    ImportGrid lines;
    ImportMarks marks;
    std::vector<ImportChannel> channels;
    ErrorInfo error;

private:
    void OnKindRadio(UINT id);
    void OnLoadTemplate();
    void OnSaveTemplate();
    void FillGrid();
    void ShowKind();
    void ShowTypedTexts();

    int kind_ = kImportMarkRate;
};
