/*
 * Exchanges text, pictures and SVG with the desktop clipboard through Qt. Program text is CP932
 * and Qt's is Unicode, so the text calls convert on the way, while SVG bytes pass unchanged. Each
 * function first ensures that the GUI application exists, because QApplication::clipboard()
 * depends on it.
 */
#include "platform/gui/clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "platform/gui/image_dc.h"
#include "platform/gui/win_app.h"
#include "platform/qt/raster_dc.h"
#include "platform/text.h"

namespace plat {

bool ClipboardAvailable() {
    EnsureGuiApplication();
    return QApplication::clipboard() != nullptr;
}

bool SetClipboardText(std::string_view text) {
    EnsureGuiApplication();
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setText(QString::fromStdString(ToUtf8(text)));
    return true;
}

bool GetClipboardText(std::string* text) {
    EnsureGuiApplication();
    QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasText()) return false;
    *text = ToCp932(data->text().toStdString());
    return true;
}

bool SetClipboardPicture(const CImageDC* image, std::string_view svg) {
    EnsureGuiApplication();
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard) return false;
    // One QMimeData carries both forms, since setMimeData replaces the whole clipboard content and
    // a second call would drop the first form. The clipboard takes ownership, so the object is not
    // deleted here.
    auto* data = new QMimeData;
    if (image) data->setImageData(gui_detail::ImageOf(*image));
    if (!svg.empty())
        data->setData("image/svg+xml", QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    clipboard->setMimeData(data);
    return true;
}

// On false, `svg` keeps its old content.
bool GetClipboardSvg(std::string* svg) {
    EnsureGuiApplication();
    QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasFormat("image/svg+xml")) return false;
    const QByteArray bytes = data->data("image/svg+xml");
    svg->assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

}  // namespace plat
