// The base of the graph settings dialog's tab pages, and what every page shares: the 79-byte
// cursor block and its row of controls, the line style and width combos (samples without
// names), the colour swatches, and reading numbers and texts out of edits. A page is created from its
// template as a child window of the dialog; it fills its controls from the working copy, checks them when
// asked (Validate, before anything is stored), and writes them back (Store). User-interface thread only.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "controls/line_combo.h"
#include "platform/gui/dialog.h"

// 79 bytes: the form of every cursor and marker block in the graphs' settings records.
#pragma pack(push, 1)
struct CursorRecord {
    std::int32_t hidden = 0;  // 1: not shown
    char label[31] = {};
    COLORREF color = 0;
    std::int32_t lineStyle = 0;  // pen style
    std::int32_t lineWidth = 1;
    double position = 0.0;
    std::int32_t crossOff = 0;  // 1: without cross
    BYTE reserved[20] = {};
};
#pragma pack(pop)
static_assert(sizeof(CursorRecord) == 79);

// The controls of one cursor row.
struct CursorRowIds {
    int label, display, cross, color, style, width, position;
};

class CSettingsPage : public CDialog {
public:
    explicit CSettingsPage(UINT templateId) : CDialog(templateId) {}

    // Every field checked before any is stored. On a refusal: false, with the field and the
    // message (CP932).
    virtual bool Validate(int* failedId, std::string* message) { return true; }
    virtual void Store() = 0;
    // Validate, showing a refusal with the focus on its field. True when all fields pass.
    bool CheckFields();

    // A page ends nothing by itself: Enter does nothing, Escape cancels the dialog.
    void OnOK() override {}
    void OnCancel() override;

protected:
    void EnableItem(int id, bool enable);
    void ShowItem(int id, bool show);
    CComboBox* Combo(int id) const;
    void SetCheck(int id, bool checked);
    bool IsChecked(int id) const;
    // Off flags: a box is ticked when its field is 0.
    void SetOffFlag(int id, std::int32_t off) { SetCheck(id, off == 0); }
    std::int32_t OffFlag(int id) const { return IsChecked(id) ? 0 : 1; }
    // The first `maxChars` bytes of the edit as a decimal number (0 for no number); 0 for
    // no limit.
    double EditNumber(int id, std::size_t maxChars = 0) const;
    int EditInteger(int id, std::size_t maxChars = 0) const;
    void SetEditFormat(int id, const char* format, double value);
    void SetEditInt(int id, int value);

    // A row filled from the record: label, display and cross boxes, colour, style, width and
    // the position with `positionFormat` (a "%..." of a double).
    void FillCursorRow(const CursorRowIds& ids, const CursorRecord& record, const char* positionFormat);
    // The row into the record: the label up to 29 bytes, the position from the first
    // `positionChars` bytes of its edit (0 the whole text).
    void StoreCursorRow(const CursorRowIds& ids, CursorRecord& record, std::size_t positionChars) const;
    // The row's enabling after its display box or style combo changed; true when `id` was one
    // of the row's controls that the rules follow.
    bool OnCursorRowCommand(const CursorRowIds& ids, int id, int code);
    void EnableCursorRow(const CursorRowIds& ids, bool enable);
    // The width combo follows the style: enabled only for the solid style.
    void FollowLineStyle(int styleId, int widthId, bool forceWidth);

    // Binds the two template combos to the program's line combos the first time, fills them
    // and selects the values (the first item for a value not in the list).
    void FillLineCombos(int styleId, int widthId, std::int32_t style, std::int32_t width);
    std::int32_t SelectedLineStyle(int styleId) const;
    std::int32_t SelectedLineWidth(int widthId) const;
    void SetSwatchColor(int id, COLORREF color);
    COLORREF SwatchColor(int id, COLORREF fallback) const;

private:
    CLineCombo* BindLineCombo(int id, bool widths);
    CLineCombo* FindLineCombo(int id) const;

    // The bound line combos by control id; the page owns them.
    std::map<int, std::unique_ptr<CLineCombo>> lineCombos_;
};

// The cursor block of a record as the shared form and back (same 79-byte layout).
template <class Block>
CursorRecord ToCursorRecord(const Block& block) {
    static_assert(sizeof(Block) == sizeof(CursorRecord));
    CursorRecord record;
    std::memcpy(static_cast<void*>(&record), &block, sizeof record);
    return record;
}
template <class Block>
void FromCursorRecord(const CursorRecord& record, Block& block) {
    static_assert(sizeof(Block) == sizeof(CursorRecord));
    std::memcpy(static_cast<void*>(&block), &record, sizeof record);
}
