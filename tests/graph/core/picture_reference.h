// Pictures of whole panes against reference images in tests/fixtures/graph/: a change of the
// graph code that alters a single pixel of a pane fails here. Run with MVX_WRITE_PICTURES=1 to
// write the references anew (only when a change of look is meant).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gui/image_dc.h"
#include "support/build_paths.h"

namespace graphtest {

inline void ExpectPicture(const CImageDC& actual, const std::string& name) {
    const std::string path = mvxtest::FixturePath("graph/" + name + ".png");
    if (std::getenv("MVX_WRITE_PICTURES") != nullptr) {
        ASSERT_TRUE(actual.SavePng(path)) << path;
        return;
    }
    CImageDC reference(1, 1);
    ASSERT_TRUE(reference.LoadPng(path)) << path;
    const long differing = actual.CountDifferentPixels(reference, 0);
    if (differing != 0) actual.SavePng(::testing::TempDir() + name + ".actual.png");
    EXPECT_EQ(differing, 0) << name << ": the picture left in " << ::testing::TempDir();
}

// A pane drawn whole on an image of its own size, against the reference.
template <class Pane>
void ExpectPanePicture(Pane& pane, int width, int height, const std::string& name) {
    pane.SetRect(RECT{0, 0, width, height});
    CImageDC image(width, height);
    pane.Draw(image.GetDC(), 0);
    ExpectPicture(image, name);
}

}  // namespace graphtest
