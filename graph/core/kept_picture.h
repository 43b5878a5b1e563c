// A picture that takes long to draw (a waterfall of thousands of spectra, a colour map), kept as
// the pixels its drawing left, so that a redraw that changes nothing in it (a cursor moved, a
// read-out changed) puts the pixels back instead of drawing every figure again. Only a screen DC
// that stores pixels in plain text mapping keeps pictures; a page, a metafile or a recording gets
// the drawing itself, every time. Owned by a graph; the DC's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dc.h"

// What a kept picture shows: the bytes of everything its drawing reads, appended in turn; a
// picture is put back only for the very same bytes.
class PictureKey {
public:
    // By value: the fields of packed records need not be aligned.
    template <class T>
    PictureKey& Add(T value) {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

class CKeptPicture {
public:
    // Answers whether the picture came out whole (false: broken off, nothing is kept).
    using Drawing = std::function<bool(CDC*)>;

    // Draws the picture on dc, or puts its kept pixels back when it was kept under the same key
    // and area. `area` (logical) holds every pixel the drawing can touch; `colours` are those it
    // paints with. The drawing must leave the DC's state as it found it and paint without
    // regard to what lies below (no inverting); the pixels it leaves alone stay as they are.
    void Paint(CDC* dc, const RECT& area, const PictureKey& key, const std::vector<COLORREF>& colours,
               const Drawing& draw);
    // The next paint draws again.
    void Forget();

    // Tests: the drawings made (kept or not) and the pictures put back.
    int drawings() const { return drawings_; }
    int reuses() const { return reuses_; }
    // Tests: with keeping off, every paint draws on the DC itself.
    static void EnableKeeping(bool on);

private:
    bool Keep(CDC* dc, const RECT& device, const std::vector<COLORREF>& colours, const Drawing& draw);
    void Put(CDC* dc) const;

    std::string key_;
    RECT device_{};                 // where the pixels were kept, device coordinates
    POINT origin_{};                // the logical point of the kept area's top left
    std::vector<COLORREF> pixels_;  // column after column; kPixelLeft where the drawing left the pixel
    bool kept_ = false;
    int drawings_ = 0;
    int reuses_ = 0;
};
