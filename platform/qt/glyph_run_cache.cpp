#include "platform/qt/glyph_run_cache.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QTextLayout>
#include <algorithm>
#include <utility>

#include "platform/qt/font_map.h"

namespace plat::gui_detail {

GlyphRunCache::Entry& GlyphRunCache::Find(std::string_view text) {
    if (auto found = recent_.find(text); found != recent_.end()) return found->second;
    Entry entry;
    if (auto old = older_.find(text); old != older_.end()) {
        entry = std::move(old->second);
        older_.erase(old);
    }
    if (recent_.size() >= kTextsPerHalf) {
        older_ = std::move(recent_);
        recent_.clear();
    }
    return recent_.emplace(std::string(text), std::move(entry)).first->second;
}

int GlyphRunCache::Width(const QFont& font, std::string_view text) {
    Entry& entry = Find(text);
    if (entry.width < 0) entry.width = QFontMetrics(font).horizontalAdvance(ToQStringCp932(text));
    return entry.width;
}

bool GlyphRunCache::Draw(QPainter& painter, const QFont& font, QPoint at, std::string_view text) {
    // Vector devices keep the text as text; a control character is laid out otherwise than
    // drawText shows it (tabs, line breaks); glyph runs place underlines and strike-outs
    // otherwise than drawText does.
    QPaintDevice* device = painter.device();
    if (!device || !painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster ||
        font.underline() || font.strikeOut() || font.overline() ||
        std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        return false;
    }
    if (device->logicalDpiX() != dpiX_ || device->logicalDpiY() != dpiY_) {
        recent_.clear();
        older_.clear();
        dpiX_ = device->logicalDpiX();
        dpiY_ = device->logicalDpiY();
    }
    Entry& entry = Find(text);
    if (!entry.laidOut) {
        // One line as wide as it needs, shaped as drawText shapes it.
        QTextLayout layout(ToQStringCp932(text), font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (line.isValid()) {
            line.setPosition(QPointF(0, -line.ascent()));
            entry.runs = line.glyphRuns();
        }
        entry.laidOut = true;
    }
    for (const QGlyphRun& run : entry.runs) painter.drawGlyphRun(QPointF(at), run);
    return true;
}

}  // namespace plat::gui_detail
