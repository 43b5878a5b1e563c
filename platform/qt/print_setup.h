// The print set-up dialog: the printer, its paper and the orientation of the pages, for a
// printer of the system and for the PDF printer alike, closed with OK or キャンセル. Private to
// platform/qt. User-interface thread only.
#pragma once

#include <QDialog>

#include "platform/gui/printing.h"

class QComboBox;
class QRadioButton;

namespace plat::gui_detail {

class PrintSetupWindow : public QDialog {
public:
    // Starts at the current printer `names` with its settings `mode`.
    PrintSetupWindow(const DEVNAMES& names, const DEVMODE& mode, QWidget* parent);
    // The choice; what the window started at until the user changes it.
    DEVNAMES ChosenPrinter() const;
    short ChosenPaper() const;
    short ChosenOrientation() const;

private:
    // The papers of the printer chosen, the paper `keep` selected when the printer takes it.
    void FillPapers(short keep);

    DEVNAMES current_;
    QComboBox* printer_;
    QComboBox* paper_;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
};

}  // namespace plat::gui_detail
