// CReportListCtrl: the program's owner-drawn report list. Each column has a cell kind: text, a
// colour swatch, a pen-style sample or a line-width sample, the latter three drawn from the
// cell's text (see the Format/Parse functions below), so group tables show each trace's pen in
// place. It copies its whole content to the clipboard as tab-separated text. The owning dialog
// sets it up after the list window exists and before rows are added. User-interface thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/gdi_object.h"
#include "platform/gui/list_ctrl.h"

// Cell kinds of a column.
constexpr int kCellText = 0;
constexpr int kCellColor = 1;
constexpr int kCellLineStyle = 2;
constexpr int kCellLineWidth = 3;
constexpr int kMaxReportColumns = 256;
// Setup flags: fill every cell of a row with the row's background (else column 0's label only);
// grid lines at each cell's bottom and right edge, and rows one pixel taller.
constexpr int kReportFullRow = 1;
constexpr int kReportGrid = 2;

class CReportListCtrl : public CListCtrl {
public:
    CReportListCtrl() = default;

    // Report style, owner-drawn, in a copy of the parent's font (the default GUI font when the
    // parent has none).
    void Setup(int flags);
    // The first `count` kinds (at most 256).
    void SetColumnKinds(int count, const int* kinds);
    int GetColumnKind(int column) const;
    int GetFlags() const { return flags_; }

    void DrawItem(DRAWITEMSTRUCT* item) override;
    virtual COLORREF GetCellTextColor(int item, int subItem, bool highlighted);
    virtual COLORREF GetCellBkColor(int item, int subItem, bool highlighted);
    virtual COLORREF GetGridColor(bool highlighted);
    // The font's height, one more with grid lines.
    void MeasureItem(MEASUREITEMSTRUCT* item) override;

    // The header line and one line per row, each cell followed by a tab and each line by "\n";
    // false when the clipboard could not take it.
    bool CopyToClipboard();
    // The same text.
    std::string FormatContent();

private:
    int columnKinds_[kMaxReportColumns] = {};
    int flags_ = 0;
    CFont font_;
};

// Cell texts of the non-text kinds. A text that is not one of the known values reads as
// black, a solid pen and a 1-pixel width.
std::string FormatColorCell(COLORREF color);
COLORREF ParseColorCell(std::string_view text);
std::string FormatLineStyleCell(int style);
int ParseLineStyleCell(std::string_view text);
std::string FormatLineWidthCell(int width);
int ParseLineWidthCell(std::string_view text);
