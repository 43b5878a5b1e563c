// What the channel settings dialogs of both families share: the row layout (each shown group
// of controls sits on a row, halves allowed, of a fixed geometry, with its label on the left,
// its value beside it and an optional button after the value; OK and Cancel go below the
// lowest row and the dialog's height is fitted), the names and decimals fields, the alarm type
// list, the names question and the calibration input records a channel keeps.
// User-interface thread.
#pragma once

#include <bit>
#include <string>
#include <string_view>

#include "calc/line_text.h"
#include "condition/calibration_dlgs.h"
#include "condition/field_edit.h"

class CWnd;

// Row geometry of the dialogs' client area, in pixels.
constexpr int kChanValueLeft = 105, kChanValueRight = 214, kChanLabelLeft = 26, kChanLabelRight = 98;
constexpr int kChanRowHeight = 20;
int ChanValueTop(double row);
int ChanLabelTop(double row);

// Hides every control but OK and Cancel, before a layout's rows are shown.
void HideChannelControls(CWnd* dialog);

class CChannelRowPlacer {
public:
    explicit CChannelRowPlacer(CWnd* dialog) : dialog_(dialog) {}
    // Shows the controls of a row (0 for none); a negative row places nothing.
    void Row(double row, int label, int value, int button = 0);
    // A control in the third column after the value (a unit caption).
    void Third(double row, int control);
    // OK and Cancel on the buttons' row, clear of every row placed, and the dialog fitted.
    void PlaceButtons(double row);

private:
    CWnd* dialog_;
    int lowest_ = 0;  // bottom of the lowest row shown
};

// Name, second name and unit fields with their byte limits.
void FillChannelTexts(CWnd* dialog, std::string_view name, std::string_view subName, std::string_view unit);
// A channel record's texts, each up to its terminator (a record read from a file may lack one).
template <class Chan>
void ShowChannelTexts(CWnd* dialog, const Chan& chan) {
    FillChannelTexts(dialog, FieldText(chan.name), FieldText(chan.subName), FieldText(chan.unit));
}
// "0" to "10", with `selected` chosen.
void FillDecimalsList(CWnd* dialog, int selected);
// The two alarm types; the first is chosen for an alarmHighLow of -1.
void FillAlarmTypes(CWnd* dialog, const char* below, const char* above, int alarmHighLow);
// With several channels: whether the names are stored too; false when the user cancels.
bool AskChannelNames(CWnd* dialog, bool& names);
// After a refused store: the setting error, then the refused field takes the focus.
void ShowChannelRefusal(CWnd* dialog, int failedControl);

// The name, second name and unit as entered, stored into each channel of the selection.
struct ChannelTexts {
    std::string name, subName, unit;
};
ChannelTexts ReadChannelTexts(const CWnd* dialog);
// The names only when `names`; the unit always.
template <class Chan>
void StoreChannelTexts(const ChannelTexts& texts, bool names, Chan& chan) {
    if (names) {
        StoreFieldText(chan.name, texts.name, 60);
        StoreFieldText(chan.subName, texts.subName, 60);
    }
    StoreFieldText(chan.unit, texts.unit, 30);
}

// The engineering-unit box, coefficient and offset ("%.15g") and the zero-correction box of
// a channel record, and back; flags 0 on, 1 off.
struct ChannelFieldValues {
    int euConvFlag, zeroPointFlag, alarmFlag, alarmHighLow;
    double euConvA, euConvB, alarmLevel;
};
void ShowEuFields(CWnd* dialog, const ChannelFieldValues& values);
// The alarm box, the types "以下" and "以上" and the level ("%g").
void ShowAlarmFields(CWnd* dialog, const ChannelFieldValues& values);
// The dB group's captions with its Cal. SPL and 0 dB values ("%.12g").
void ShowDbValues(CWnd* dialog, double dBstandard, double dBadjust);
ChannelFieldValues ReadEuAndAlarmFields(const CWnd* dialog);
template <class Chan>
ChannelFieldValues FieldValuesOf(const Chan& chan) {
    return {chan.euConvFlag, chan.zeroPointFlag, chan.alarmFlag, chan.alarmHighLow,
            chan.euConvA,    chan.euConvB,       chan.alarmLevel};
}
// Engineering units and zero correction into the record.
template <class Chan>
void StoreEuFields(const ChannelFieldValues& v, Chan& chan) {
    chan.euConvFlag = v.euConvFlag;
    chan.euConvA = v.euConvA;
    chan.euConvB = v.euConvB;
    chan.zeroPointFlag = v.zeroPointFlag;
}
// The alarm box, type and level into the record.
template <class Chan>
void StoreAlarmFields(const ChannelFieldValues& v, Chan& chan) {
    chan.alarmFlag = v.alarmFlag;
    chan.alarmHighLow = v.alarmHighLow;
    chan.alarmLevel = v.alarmLevel;
}

// The calibration sub-dialogs behind the set buttons: each keeps its input when the user
// confirms and writes a finite result into the coefficient (dB: 0 dB) field.
void RunEuCoefDialog(CWnd* dialog, const std::string& unit, EuCoefInput& input);
// The count type goes back into `countTypeEdit` too.
void RunPulseEuDialog(CWnd* dialog, double samplingRate, int countTypeEdit, PulseEuInput& input);
void RunDbValueDialog(CWnd* dialog, const std::string& unit, DbValueInput& input);

// The inputs of the calibration sub-dialogs, kept in a channel record's 72-byte group.
struct ChannelCalInputs {
    EuCoefInput eu;
    PulseEuInput pulse;
    DbValueInput db;

    template <class Chan>
    void LoadFrom(const Chan& chan) {
        eu = std::bit_cast<EuCoefInput>(chan.tachoAux);
        pulse = std::bit_cast<PulseEuInput>(chan.chanOption);
        db = std::bit_cast<DbValueInput>(chan.scalePair);
    }
    template <class Chan>
    void StoreInto(Chan& chan) const {
        chan.tachoAux = std::bit_cast<decltype(chan.tachoAux)>(eu);
        chan.chanOption = std::bit_cast<decltype(chan.chanOption)>(pulse);
        chan.scalePair = std::bit_cast<decltype(chan.scalePair)>(db);
    }
};
