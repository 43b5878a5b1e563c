// CModuleDesc: the stateless descriptor of one RO-1 amplifier module type: names, unit, ranges
// (name, code, limits, value of one count, offset), filters, three option lists and the limits
// of a sensor sensitivity.
//
// One subclass per type code (the kGxModule... codes of data/condition/amp_ids.h: DC, AO, MC,
// PA, DIO, FV, CH, PC, ST, TCJ, TCK, CAN, ST5, PAT), made by CreateModuleDesc; any other code gets the
// base class, which has no names (null) and empty lists. "Index" is a list position
// (0 to count - 1), "code" a code of the list; a position outside the list gives the neutral
// answer (null name, code 0, limits 0.0, 1.0 per count, offset 0.0), a code outside the list
// the count as its position and a null name.
//
// Descriptors hold no data; any thread may ask any descriptor.
#pragma once

#include <memory>

class CModuleDesc {
public:
    virtual ~CModuleDesc() = default;

    virtual const char* GetDisplayName() const { return nullptr; }
    virtual const char* GetShortName() const { return nullptr; }
    virtual const char* GetUnitText() const { return nullptr; }

    virtual int GetRangeCount() const { return 0; }
    virtual const char* GetRangeName(int index) const { return nullptr; }
    virtual int GetRangeCode(int index) const { return 0; }
    virtual int GetRangeIndexOfCode(int code) const { return 0; }
    virtual const char* GetRangeNameOfCode(int code) const { return nullptr; }
    virtual double GetRangeLower(int index) const { return 0.0; }
    virtual double GetRangeUpper(int index) const { return 0.0; }

    virtual int GetFilterCount() const { return 0; }
    virtual const char* GetFilterName(int index) const { return nullptr; }
    virtual int GetFilterCode(int index) const { return 0; }
    virtual int GetFilterIndexOfCode(int code) const { return 0; }
    virtual const char* GetFilterNameOfCode(int code) const { return nullptr; }

    virtual int GetOption1Count() const { return 0; }
    virtual const char* GetOption1Name(int index) const { return nullptr; }
    virtual int GetOption1Code(int index) const { return 0; }
    virtual int GetOption1IndexOfCode(int code) const { return 0; }
    virtual const char* GetOption1NameOfCode(int code) const { return nullptr; }

    virtual int GetOption2Count() const { return 0; }
    virtual const char* GetOption2Name(int index) const { return nullptr; }
    virtual int GetOption2Code(int index) const { return 0; }
    virtual int GetOption2IndexOfCode(int code) const { return 0; }
    virtual const char* GetOption2NameOfCode(int code) const { return nullptr; }

    virtual int GetOption3Count() const { return 0; }
    virtual const char* GetOption3Name(int index) const { return nullptr; }
    virtual int GetOption3Code(int index) const { return 0; }
    virtual int GetOption3IndexOfCode(int code) const { return 0; }
    virtual const char* GetOption3NameOfCode(int code) const { return nullptr; }

    virtual double GetRangeValuePerCount(int index) const { return 1.0; }
    virtual double GetRangeOffset(int index) const { return 0.0; }

    // The list's codes, count entries (null for a list the type lacks).
    virtual const int* GetRangeCodeTable() const { return nullptr; }
    virtual const int* GetFilterCodeTable() const { return nullptr; }
    virtual const int* GetOption1CodeTable() const { return nullptr; }
    virtual const int* GetOption2CodeTable() const { return nullptr; }
    virtual const int* GetOption3CodeTable() const { return nullptr; }

    virtual double GetSensitivityMin() const { return 0.0; }
    virtual double GetSensitivityMax() const { return 0.0; }
};

// A new descriptor of the class of a module type code; never null.
std::unique_ptr<CModuleDesc> CreateModuleDesc(int typeCode);
