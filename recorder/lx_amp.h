// CLxAmp: one LX amplifier id (one byte) and the catalogue's answers for it: display name,
// DOVErad keyword, unit and the ranges of the amplifier's table.
//
// The amplifier ids are the kLxAmp... codes of data/condition/amp_ids.h. The tacho mode
// argument matters only for TACHO.
//
// Plain value object; any thread may use its own copy.
#pragma once

#include "data/condition/amp_ids.h"

class CLxAmp {
public:
    CLxAmp() = default;

    // A condition's AmpID keeps the id in its low byte; that byte is what is kept here.
    void SetAmpId(unsigned char id) { ampId_ = id; }

    // Display name and DOVErad keyword; null for an id outside the catalogue.
    const char* GetName() const;
    const char* GetKeyword() const;
    // "V" for voltage amplifiers, by mode for TACHO ("cnt", "cnt", "ms", "Hz", "rpm"); null for
    // strain amplifiers, an unknown tacho mode and ids outside the catalogue.
    const char* GetUnit(int tachoMode) const;
    // Name of a range code in the amplifier's table; null for strain amplifiers, absent codes
    // and ids outside the catalogue.
    const char* GetRangeNameOfCode(int code, int tachoMode) const;
    // Limits of a range code; 0.0 for strain, output and unknown amplifiers.
    double GetRangeLower(int code, int tachoMode) const;
    double GetRangeUpper(int code, int tachoMode) const;
    // Code of a range name in the amplifier's table; 0 when absent and for strain amplifiers.
    int GetRangeCodeOfName(const char* name, int tachoMode) const;

private:
    unsigned char ampId_ = kLxAmpDcIn;
};

static_assert(sizeof(CLxAmp) == 1);
