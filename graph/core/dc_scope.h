// Restores the pen, brush, font, colours, modes and clip of a DC when it goes: the painters
// change what they need and leave the DC as they found it. The DC's thread.
#pragma once

#include "platform/dc.h"

class DcScope {
public:
    explicit DcScope(CDC* dc) : dc_(dc), level_(dc->SaveDC()) {}
    ~DcScope() { dc_->RestoreDC(level_); }
    DcScope(const DcScope&) = delete;
    DcScope& operator=(const DcScope&) = delete;

private:
    CDC* dc_;
    int level_;
};
