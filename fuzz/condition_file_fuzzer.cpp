// The test-condition reader: the input's bytes read as a condition file with an LX and with an
// RO-1 condition attached (every hardware and version path starts from the file's own head).
// What was read is written, read again and written again: the second file must equal the first.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/condition/after_info.h"
#include "data/condition/condition_file.h"
#include "data/condition/device_block.h"
#include "data/condition/meas_cond.h"
#include "fuzz/fuzz_support.h"

namespace {

// Writes what was read to `path`; false when the writer refused it.
bool WriteBack(CConditionFile& cf, MeasCond& cond, AfterInfo& after, const std::string& path) {
    if (cf.Open(path.c_str(), "wb") == nullptr) return false;
    const int written = cf.Write(cond, after);
    return cf.Close() == 0 && written == 0;
}

template <typename Cond>
void ReadWith(std::string_view input, void (CConditionFile::*attach)(Cond*)) {
    CConditionFile cf;
    Cond attached;
    (cf.*attach)(&attached);
    if (cf.OpenMemory(input) == nullptr) __builtin_trap();
    MeasCond cond;
    AfterInfo after;
    const int read = cf.Read(cond, after);
    cf.Close();
    if (read != 0) return;
    const std::string first = mvxfuzz::Folder() + "first.MXC";
    if (!WriteBack(cf, cond, after, first)) return;
    const std::string written = mvxfuzz::ReadFile(first);

    CConditionFile again;
    Cond attachedAgain;
    (again.*attach)(&attachedAgain);
    if (again.OpenMemory(written) == nullptr) __builtin_trap();
    MeasCond cond2;
    AfterInfo after2;
    // The program's own file of the current version reads back.
    if (again.Read(cond2, after2) != 0) __builtin_trap();
    again.Close();
    const std::string second = mvxfuzz::Folder() + "second.MXC";
    if (!WriteBack(again, cond2, after2, second)) __builtin_trap();
    if (mvxfuzz::ReadFile(second) != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = mvxfuzz::Bytes(data, size);
    ReadWith<LxMeasCond>(input, &CConditionFile::AttachLxMeasCond);
    ReadWith<GxMeasCond>(input, &CConditionFile::AttachGxMeasCond);
    return 0;
}
