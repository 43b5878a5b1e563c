// Field-by-field transfer of the parts shared by every device block, so that a block is read
// and written by one description of its layout. Internal to the condition file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "data/files/record_io.h"
#include "data/util/number_text.h"
#include "platform/file.h"

namespace condition_fields {

// Reads into or writes from one field at a time.
class FieldIo {
public:
    FieldIo(plat::File& file, bool writing) : file_(file), writing_(writing) {}
    bool operator()(void* field, std::size_t size) {
        return writing_ ? file_.Write(field, size) : file_.Read(field, size);
    }
    bool writing() const { return writing_; }
    plat::File& file() { return file_; }

private:
    plat::File& file_;
    bool writing_;
};

// id, version, hardware, makeDate, acqTime, redrawCycle, mode and DevInfo.
template <class Block>
bool MoveHead(FieldIo& io, Block& b) {
    return io(b.id, sizeof b.id) && io(b.version, sizeof b.version) && io(&b.hardware, 4) &&
           io(b.makeDate, sizeof b.makeDate) && io(&b.acqTime, 4) && io(&b.redrawCycle, 4) &&
           io(&b.mode, 4) && io(&b.DevInfo, sizeof b.DevInfo);
}

// The triggers, their times, the six texts, SaveInfo, fanMode (where the layout has it),
// trigNumInfo, RepeatTrig_ContinuousDataFlag and the reserved tail.
template <class Block>
bool MoveTail(FieldIo& io, Block& b) {
    bool ok = io(&b.onnTrigger, sizeof b.onnTrigger) && io(&b.offTrigger, sizeof b.offTrigger) &&
              io(&b.preTrigMsec, 4) && io(&b.pstTrigMsec, 4) && io(&b.offTrigDelayTime, 4) &&
              io(b.memo1, sizeof b.memo1) && io(b.memo2, sizeof b.memo2) && io(b.memo3, sizeof b.memo3) &&
              io(b.memo4, sizeof b.memo4) && io(b.memo5, sizeof b.memo5) && io(b.comment, sizeof b.comment) &&
              io(&b.SaveInfo, sizeof b.SaveInfo);
    if constexpr (requires { b.fanMode; }) ok = ok && io(&b.fanMode, 4);
    return ok && io(&b.trigNumInfo, sizeof b.trigNumInfo) && io(&b.RepeatTrig_ContinuousDataFlag, 4) &&
           io(b.reserved, sizeof b.reserved);
}

// Writes a count and its records, one write per record.
template <class Record>
bool WriteList(plat::File& file, std::int32_t count, const Record* records) {
    if (!file.Write(&count, 4)) return false;
    if (count <= 0) return true;
    if (!records) return false;
    for (std::int32_t i = 0; i < count; ++i)
        if (!file.Write(&records[i], sizeof(Record))) return false;
    return true;
}

// A list as read: its count and its array (new[], owned by the caller from now on).
template <class Record>
struct List {
    std::int32_t count = 0;
    Record* records = nullptr;
};

// Reads a count and that many records of `stored` bytes each into a new array whose records
// hold their defaults first; a shorter stored record is converted by upgrade(record, bytes).
// A negative count, or more records than the file still holds, fails before anything is
// allocated. A record's decimalPoint is clamped to what the channel dialog offers. False on
// failure, with nothing allocated.
template <class Record, class Upgrade>
bool ReadList(plat::File& file, List<Record>& list, std::size_t stored, Upgrade upgrade) {
    list = List<Record>();
    std::int32_t n = 0;
    if (!file.Read(&n, 4) || n < 0) return false;
    std::int64_t remaining = RemainingBytes(file);
    if (remaining < 0 || static_cast<std::int64_t>(n) * static_cast<std::int64_t>(stored) > remaining)
        return false;
    if (n == 0) return true;
    std::unique_ptr<Record[]> fresh(new Record[static_cast<std::size_t>(n)]);
    if (stored == sizeof(Record)) {
        for (std::int32_t i = 0; i < n; ++i)
            if (!file.Read(&fresh[i], sizeof(Record))) return false;
    } else {
        std::unique_ptr<unsigned char[]> old(new unsigned char[stored]);
        for (std::int32_t i = 0; i < n; ++i) {
            if (!file.Read(old.get(), stored)) return false;
            upgrade(fresh[i], old.get());
        }
    }
    // A channel's decimals become a format's precision wherever its values are shown.
    if constexpr (requires(Record r) { r.decimalPoint; })
        for (std::int32_t i = 0; i < n; ++i)
            fresh[i].decimalPoint = ClampChannelDecimals(fresh[i].decimalPoint);
    list.count = n;
    list.records = fresh.release();
    return true;
}

template <class Record>
bool ReadList(plat::File& file, List<Record>& list) {
    return ReadList(file, list, sizeof(Record), [](Record&, const unsigned char*) {});
}

}  // namespace condition_fields
