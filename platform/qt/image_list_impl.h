// The images of a CImageList, for the controls that show them. Private to platform/qt.
#pragma once

#include <QImage>
#include <vector>

#include "platform/gui/image_list.h"

struct CImageList::Impl {
    int cx = 16, cy = 16;
    std::vector<QImage> images;  // ARGB, transparent where masked
};
