// What the condition files need of a view set: the views section that it writes and reads
// right behind the condition part, through the same open file. The view set implements it.
#pragma once

#include "platform/file.h"

class CViewSectionIo {
public:
    virtual ~CViewSectionIo() = default;
    // Reads the section at the file position; `version` is the condition's version text.
    // 0, or -1 on a read failure.
    virtual int LoadViews(plat::File* file, const char* version) = 0;
    // Writes the section at the file position; 0, or -1 as soon as a write fails.
    virtual int SaveViews(plat::File* file) = 0;
};
