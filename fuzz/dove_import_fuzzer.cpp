// The DOVErad import: the input is a header file, read by the condition import of the LX data
// manager; when that builds a condition, the same bytes are the ".DAT" file of its data import,
// and the condition goes through the report and the export composer. A data file the import
// wrote is removed again, so that every run starts from an empty folder.
#include <cstdint>
#include <string>

#include "data/util/error_codes.h"
#include "fuzz/fuzz_support.h"
#include "manager/dove_exporter.h"
#include "manager/lx_data_manager.h"
#include "platform/file.h"

namespace {

CLxDataManager& Manager() {
    static CLxDataManager dm;
    static const bool folderSet = (dm.SetDataFolder(mvxfuzz::Folder().c_str()), true);
    (void)folderSet;
    return dm;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string header = mvxfuzz::WriteInput("in.hdr", data, size);
    mvxfuzz::WriteInput("in.DAT", data, size);
    CLxDataManager& dm = Manager();
    if (dm.ImportDoveCondition(header.c_str(), "FZ") != 0) {
        const LxMeasCond* cond = dm.GetLxMeasCond();
        // A header the builders refused leaves no lists behind.
        if (dm.GetErrorCode() == kErrorDoveImport && cond != nullptr &&
            (cond->numOfModule != 0 || cond->numOfMchannel != 0 || cond->numOfOchannel != 0))
            __builtin_trap();
        return 0;
    }
    const LxMeasCond& cond = *dm.GetLxMeasCond();
    if (cond.numOfMchannel < 0 || cond.numOfMchannel > 202 || cond.numOfOchannel < 0) __builtin_trap();
    for (int i = 0; i < cond.numOfMchannel; ++i)
        if (cond.pMchanInfo[i].SlotNum < 0 || cond.pMchanInfo[i].SlotNum >= cond.numOfModule)
            __builtin_trap();

    std::string report;
    dm.WriteConditionReport(report);
    if (report.empty() || report.back() != '\n') __builtin_trap();
    CDoveExporter exporter;
    exporter.SetDataManager(&dm);
    exporter.BuildDoveHeader("FZ");

    const int result = dm.ImportDoveData(header.c_str(), 0);
    const std::string written = mvxfuzz::Folder() + "FZ_0000_M000.MXD";
    if (result != 0 && plat::FileExists(written)) __builtin_trap();  // a failed import leaves no file
    plat::DeleteFile(written);
    return 0;
}
