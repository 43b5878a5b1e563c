/*
 * Lets the user pick a printer, a paper and an orientation, and stores nothing outside the window.
 * The choice lives in the widgets, and the Chosen methods read it from them, so the caller asks
 * after OK while the window still exists. The papers depend on the printer: each change of printer
 * fills the paper list again and tries to keep the paper selected.
 */
#include "platform/qt/print_setup.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/qt/printing_impl.h"
#include "platform/qt/wnd_impl.h"

namespace plat::gui_detail {

PrintSetupWindow::PrintSetupWindow(const DEVNAMES& names, const DEVMODE& mode, QWidget* parent)
    : QDialog(parent), current_(names) {
    setWindowTitle(QString::fromUtf8(u8"プリンタの設定"));
    auto* layout = new QVBoxLayout(this);

    auto* printerBox = new QGroupBox(QString::fromUtf8(u8"プリンタ"), this);
    auto* printerForm = new QFormLayout(printerBox);
    printer_ = new QComboBox(printerBox);
    printer_->setObjectName(QStringLiteral("printer"));
    // EnumPrinters ends with the PDF printer, so the list has at least one entry.
    for (const std::string& device : plat::EnumPrinters()) printer_->addItem(ToQString(device));
    // findText gives -1 for a printer that is no longer listed; the first entry is then selected,
    // and ChosenPrinter returns that one.
    printer_->setCurrentIndex(std::max(0, printer_->findText(ToQString(names.device))));
    printerForm->addRow(QString::fromUtf8(u8"プリンタ名(&N):"), printer_);
    layout->addWidget(printerBox);

    auto* row = new QHBoxLayout;
    auto* paperBox = new QGroupBox(QString::fromUtf8(u8"用紙"), this);
    auto* paperForm = new QFormLayout(paperBox);
    paper_ = new QComboBox(paperBox);
    paper_->setObjectName(QStringLiteral("paper"));
    paperForm->addRow(QString::fromUtf8(u8"サイズ(&Z):"), paper_);
    row->addWidget(paperBox, 1);

    auto* orientationBox = new QGroupBox(QString::fromUtf8(u8"印刷の向き"), this);
    auto* orientationColumn = new QVBoxLayout(orientationBox);
    // Radio buttons with the same parent exclude each other, so checking one is enough. An
    // orientation other than landscape starts as portrait.
    portrait_ = new QRadioButton(QString::fromUtf8(u8"縦(&O)"), orientationBox);
    portrait_->setObjectName(QStringLiteral("portrait"));
    landscape_ = new QRadioButton(QString::fromUtf8(u8"横(&A)"), orientationBox);
    landscape_->setObjectName(QStringLiteral("landscape"));
    orientationColumn->addWidget(portrait_);
    orientationColumn->addWidget(landscape_);
    (mode.dmOrientation == DMORIENT_LANDSCAPE ? landscape_ : portrait_)->setChecked(true);
    row->addWidget(orientationBox);
    layout->addLayout(row);

    // A set-up dialog's buttons: it prints nothing itself.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8(u8"キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    FillPapers(mode.dmPaperSize);
    // Connected only now, since filling the printer list above also changes its index, before
    // paper_ exists. The current paper is read as the argument, before FillPapers clears the list.
    connect(printer_, &QComboBox::currentIndexChanged, this,
            [this] { FillPapers(static_cast<short>(paper_->currentData().toInt())); });
}

void PrintSetupWindow::FillPapers(short keep) {
    paper_->clear();
    // The entry shows the name and carries the code as its data, which ChosenPaper reads back.
    for (short code : PaperChoicesOf(ChosenPrinter())) paper_->addItem(ToQString(PaperName(code)), code);
    // If A3 was selected and the new printer takes only A4 and Letter, findData gives -1 and A4 at
    // index 0 is selected. Going back to the first printer does not bring A3 back.
    paper_->setCurrentIndex(std::max(0, paper_->findData(keep)));
}

DEVNAMES PrintSetupWindow::ChosenPrinter() const {
    const std::string device = FromQString(printer_->currentText());
    // The printer the window started at keeps its output (the PDF file it writes into).
    return device == current_.device ? current_ : NamesOfDevice(device);
}

short PrintSetupWindow::ChosenPaper() const {
    return static_cast<short>(paper_->currentData().toInt());
}

short PrintSetupWindow::ChosenOrientation() const {
    // The two buttons are exclusive, so asking one of them settles it.
    return landscape_->isChecked() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

}  // namespace plat::gui_detail
