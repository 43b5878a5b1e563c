// The print preview window: the pages of a print one at a time, on grey as on a desk, with the
// buttons of the framework's preview: print, next and previous page, zoom in and out, close.
// Private to platform/qt. User-interface thread only.
#pragma once

#include <QDialog>
#include <QImage>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

namespace plat::gui_detail {

class PrintPreviewWindow : public QDialog {
public:
    // The zoom levels: the whole page in the window, the page's own size, twice that.
    static constexpr int kWholePage = 0;
    static constexpr int kLargest = 2;

    PrintPreviewWindow(std::vector<QImage> pages, QWidget* parent);
    // True once the user chose to print: the window has closed, the caller prints.
    bool PrintChosen() const { return printChosen_; }
    int CurrentPage() const { return page_; }  // from 0
    int ZoomLevel() const { return zoom_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowPage();

    std::vector<QImage> pages_;
    int page_ = 0;
    int zoom_ = kWholePage;
    bool printChosen_ = false;
    QPushButton* next_;
    QPushButton* previous_;
    QPushButton* zoomIn_;
    QPushButton* zoomOut_;
    QScrollArea* scroll_;
    QLabel* picture_;
};

// Shows the preview until the user closes it; true when the user chose to print.
bool RunPrintPreview(const std::vector<QImage>& pages, QWidget* parent);

}  // namespace plat::gui_detail
