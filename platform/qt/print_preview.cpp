/*
 * Shows finished page images in a modal dialog and reports whether the user wants them printed.
 * The page and zoom buttons change only page_ or zoom_ and then call ShowPage, which works out the
 * picture and the enabled buttons from those two values. Resizing the window leads to ShowPage as
 * well, while the whole page is shown.
 */
#include "platform/qt/print_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace plat::gui_detail {

PrintPreviewWindow::PrintPreviewWindow(std::vector<QImage> pages, QWidget* parent)
    : QDialog(parent), pages_(std::move(pages)) {
    setWindowTitle(QString::fromUtf8(u8"印刷プレビュー"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char8_t* text, const char* name) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog are auto-default, so without this the Enter key could press
        // one of them, printing included.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* print = button(u8"印刷...", "print");
    next_ = button(u8"次ページ", "next");
    previous_ = button(u8"前ページ", "previous");
    zoomIn_ = button(u8"拡大", "zoomIn");
    zoomOut_ = button(u8"縮小", "zoomOut");
    QPushButton* close = button(u8"閉じる", "close");
    buttons->addStretch();
    layout->addLayout(buttons);
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // Needs no parent here: setWidget below hands the label to the scroll area, which then owns
    // it.
    picture_ = new QLabel;
    picture_->setObjectName(QStringLiteral("page"));
    picture_->setFrameShape(QFrame::Box);
    scroll_->setWidget(picture_);
    layout->addWidget(scroll_, 1);

    connect(print, &QPushButton::clicked, this, [this] {
        // Set before accept() ends the dialog; closing it in another way leaves the flag false.
        printChosen_ = true;
        accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(next_, &QPushButton::clicked, this, [this] {
        // With three pages page_ stops at 2. Without pages ShowPage has disabled the button, so
        // the limit of -1 is not reached.
        page_ = std::min(page_ + 1, static_cast<int>(pages_.size()) - 1);
        ShowPage();
    });
    connect(previous_, &QPushButton::clicked, this, [this] {
        page_ = std::max(page_ - 1, 0);
        ShowPage();
    });
    connect(zoomIn_, &QPushButton::clicked, this, [this] {
        zoom_ = std::min(zoom_ + 1, kLargest);
        ShowPage();
    });
    connect(zoomOut_, &QPushButton::clicked, this, [this] {
        zoom_ = std::max(zoom_ - 1, kWholePage);
        ShowPage();
    });
    resize(900, 700);
    // Sets the first picture and button states; the resize event on showing fits the page to the
    // real window.
    ShowPage();
}

void PrintPreviewWindow::ShowPage() {
    const int count = static_cast<int>(pages_.size());
    next_->setEnabled(page_ + 1 < count);
    previous_->setEnabled(page_ > 0);
    zoomIn_->setEnabled(count > 0 && zoom_ < kLargest);
    zoomOut_->setEnabled(count > 0 && zoom_ > kWholePage);
    if (count == 0) {
        picture_->clear();
        return;
    }
    const QImage& page = pages_[static_cast<std::size_t>(page_)];
    QSize size = page.size();
    if (zoom_ == kWholePage) {
        // The page as large as the window shows it whole, the frame left around it (measured
        // without the scroll bars a larger page may still have).
        const QSize room = scroll_->contentsRect().size() - QSize(8, 8);
        // Room of 600 x 800 for a page of 2100 x 2970 gives 565 x 800. The lower bound of 1 x 1
        // keeps the size valid in a tiny window.
        size = page.size().scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
    } else {
        size *= zoom_;
    }
    // Scaled from the original image each time, so repeated zooming loses no quality.
    picture_->setPixmap(
        QPixmap::fromImage(page.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    // The scroll area does not resize its widget by itself; the label has to take its new size,
    // frame included.
    picture_->resize(picture_->sizeHint());
}

void PrintPreviewWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The other zoom levels do not depend on the window's size.
    if (zoom_ == kWholePage) ShowPage();
}

bool RunPrintPreview(const std::vector<QImage>& pages, QWidget* parent) {
    // The window gets its own list, but QImage shares its pixels, so the pictures are not
    // duplicated.
    PrintPreviewWindow window(pages, parent);
    window.exec();
    return window.PrintChosen();
}

}  // namespace plat::gui_detail
