// The test-condition reader: the input as a condition file read with an LX and with an RO-1
// condition attached (every hardware and version path starts from the file's own head), and
// what was read written back and read again.
#include <cstdint>
#include <string>

#include "data/condition/after_info.h"
#include "data/condition/condition_file.h"
#include "data/condition/device_block.h"
#include "data/condition/meas_cond.h"
#include "fuzz/fuzz_support.h"

namespace {

template <typename Cond>
void ReadWith(const std::string& path, void (CConditionFile::*attach)(Cond*)) {
    CConditionFile cf;
    Cond attached;
    (cf.*attach)(&attached);
    if (cf.Open(path.c_str(), "rb") == nullptr) return;
    MeasCond cond;
    AfterInfo after;
    const int read = cf.Read(cond, after);
    cf.Close();
    if (read != 0) return;
    const std::string again = mvxfuzz::Folder() + "again.MXC";
    if (cf.Open(again.c_str(), "wb") == nullptr) return;
    const int written = cf.Write(cond, after);
    if (cf.Close() != 0 || written != 0) return;
    if (cf.Open(again.c_str(), "rb") == nullptr) return;
    MeasCond cond2;
    AfterInfo after2;
    cf.Read(cond2, after2);
    cf.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = mvxfuzz::WriteInput("input.MXC", data, size);
    ReadWith<LxMeasCond>(path, &CConditionFile::AttachLxMeasCond);
    ReadWith<GxMeasCond>(path, &CConditionFile::AttachGxMeasCond);
    return 0;
}
