// The owner-drawn combos of the pen styles and line widths that the graph settings pages and
// the group channel dialogs use: each item shows a sample line and, optionally, its name. A
// dialog binds the combo to an owner-drawn drop-down list of its template, calls Init once,
// selects the current value and reads the choice back on OK. User-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/controls.h"

class CDC;

// A horizontal line in the given pen from `left` to `right` at `y`: the pen sample that the line
// combos and the report list's line cells draw.
void DrawPenSample(CDC* dc, int style, int width, COLORREF color, int left, int right, int y);

struct LineComboItem {
    std::int32_t value = 0;
    std::string text;
};

// What both line combos share: their item table, the names switch and the selection.
class CLineCombo : public CComboBox {
public:
    // Sets the heights of the selection field and the items, then fills the list.
    void Init(bool showText, int itemHeight);
    // Refills the list from the table, with or without the names.
    virtual void FillItems(bool showText);
    // The selected position after copying its item; -1 (nothing copied) without a selection.
    int GetSelectedItem(LineComboItem& out);
    // The selected position after storing its value; -1 (out unchanged) without a selection.
    int GetSelectedValue(int& out);
    void DrawItem(DRAWITEMSTRUCT* item) override;

    std::vector<LineComboItem> items;
    int showText = 1;

protected:
    // Selects the position whose value is `value`; without one the selection stays.
    void SelectValue(int value);
    virtual const std::vector<LineComboItem>& Table() const = 0;
    // The sample line of one item from `left` to `right` at `y`.
    virtual void DrawSample(CDC* dc, const LineComboItem& item, COLORREF color, int left, int right,
                            int y) = 0;
    // Where the sample ends when the names are shown.
    virtual int SampleEnd(const RECT& rc, const LineComboItem& item) const;
};

class CLineStyleCombo : public CLineCombo {
public:
    void SelectStyle(int style) { SelectValue(style); }

protected:
    const std::vector<LineComboItem>& Table() const override;
    void DrawSample(CDC* dc, const LineComboItem& item, COLORREF color, int left, int right, int y) override;
};

class CLineWidthCombo : public CLineCombo {
public:
    void SelectWidth(int width) { SelectValue(width); }

protected:
    const std::vector<LineComboItem>& Table() const override;
    void DrawSample(CDC* dc, const LineComboItem& item, COLORREF color, int left, int right, int y) override;
    int SampleEnd(const RECT& rc, const LineComboItem& item) const override;
};
