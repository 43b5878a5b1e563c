// Writes the seed inputs of the targets that read the program's own files and messages with
// the program's own writers: seed_writer <folder> creates <folder>/<target>/ for the condition
// file, data file, open-and-load, WAVE, copy message, copy server, views block, views section
// and analysis result targets.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/condition/after_info.h"
#include "data/condition/condition_file.h"
#include "data/condition/device_block.h"
#include "data/condition/meas_cond.h"
#include "data/files/data_file.h"
#include "data/files/data_file_header.h"
#include "data/files/record_file.h"
#include "data/files/version_text.h"
#include "data/util/channel_id.h"
#include "fuzz/trigger_file.h"
#include "graph/core/analysis_result_file.h"
#include "graph/core/view_set.h"
#include "platform/copy_message.h"
#include "platform/file.h"

namespace {

bool WriteLxCondition(const std::string& path) {
    CConditionFile cf;
    LxMeasCond lx;
    cf.AttachLxMeasCond(&lx);
    ReplaceLxModules(lx, nullptr, 1);
    ReplaceLxChannels(lx, nullptr, 1)[0].SlotNum = 0;
    AfterInfo a;
    ReplaceVirtualChannels(a, nullptr, 1);
    return cf.Open(path.c_str(), "wb") != nullptr && cf.WriteLxCondition(lx, a) == 0 && cf.Close() == 0;
}

bool WriteGxCondition(const std::string& path) {
    CConditionFile cf;
    GxMeasCond gx;
    cf.AttachGxMeasCond(&gx);
    MeasCond cond;
    AfterInfo a;
    return cf.Open(path.c_str(), "wb") != nullptr && cf.Write(cond, a) == 0 && cf.Close() == 0;
}

bool WriteDataFile(const std::string& path) {
    DataFileHeader h;
    std::memcpy(h.id, "MXD", 4);
    h.hardware = 1;
    h.samplingRate = 1000.0;
    h.frameSize = 2;
    h.numOfChannel = 2;
    h.pDataChannel.reset(new DataChannel[2]);
    h.pDataChannel[1].size = 4;
    h.dataCount = 3;
    std::vector<char> rows(static_cast<std::size_t>(h.RowSize() * h.dataCount), '\x11');
    CDataFile file;
    return file.Open(path.c_str(), "wb") != nullptr && file.WriteHeader(h) == 0 &&
           file.WriteData(rows.data(), static_cast<std::int64_t>(rows.size())) ==
               static_cast<std::int64_t>(rows.size()) &&
           file.Close() == 0;
}

bool WriteResampledFile(const std::string& path, std::int32_t resultId = -1) {
    ResampledFileHeader h;
    std::memcpy(h.id, "MXD", 4);
    h.hardware = 1;
    h.triggerNumber = 12;
    h.kind = 2;
    h.resampledChan.resampChannel = resultId;
    h.storedCount = 3;
    const double x[3] = {600.0, 601.0, 602.0};
    const float y[3] = {0.0f, 0.5f, 1.0f};
    CResampledDataFile file;
    return file.Open(path.c_str(), "wb") != nullptr && file.WriteHeader(h) == 0 &&
           file.WritePoints(x, y, 3) == 3 && file.Close() == 0;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    plat::File file;
    return file.Open(path, "wb") && file.Write(bytes.data(), bytes.size()) && file.Close();
}

std::string ReadBytes(const std::string& path) {
    plat::File file;
    std::string bytes;
    if (!file.Open(path, "rb")) return bytes;
    bytes.resize(static_cast<std::size_t>(file.Size()));
    if (!bytes.empty() && !file.Read(bytes.data(), bytes.size())) bytes.clear();
    return bytes;
}

// The open-and-load seeds: an options byte (bits 6 and 7: which file of the trigger) and a file.
bool WriteOpenLoadSeeds(const std::string& folder) {
    const std::string scratch = folder + "/scratch";
    bool ok = true;
    auto seed = [&](const char* name, std::uint8_t options, bool written) {
        ok = ok && written &&
             WriteBytes(folder + "/" + name, std::string(1, static_cast<char>(options)) + ReadBytes(scratch));
    };
    seed("measured", 0x00,
         mvxfuzz::WriteTriggerFile(scratch, 0, 0, {MakeChannelId(0, 1), MakeChannelId(0, 2)}, 2));
    seed("measured_options", 0x1F,
         mvxfuzz::WriteTriggerFile(scratch, 0, 0, {MakeChannelId(0, 1), MakeChannelId(0, 2)}, 2));
    seed("virtual", 0x40, mvxfuzz::WriteTriggerFile(scratch, 1, 1, {MakeChannelId(1, 1)}, 4));
    seed("resampled", 0x80, WriteResampledFile(scratch, MakeChannelId(2, 0)));
    seed("second_measured", 0xC1, mvxfuzz::WriteTriggerFile(scratch, 0, 1, {MakeChannelId(0, 2)}, 2));
    plat::DeleteFile(scratch);
    return ok;
}

std::string Le(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

std::string Chunk(const std::string& id, const std::string& body) {
    return id + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

std::string Wave(int channels, int bits, const std::string& extra, int frames) {
    const int align = channels * bits / 8;
    const std::string format =
        Le(1, 2) + Le(channels, 2) + Le(8000, 4) + Le(8000 * align, 4) + Le(align, 2) + Le(bits, 2);
    std::string samples;
    for (int i = 0; i < frames * align; ++i) samples.push_back(static_cast<char>(i * 37));
    const std::string chunks = Chunk("fmt ", format) + extra + Chunk("data", samples);
    return "RIFF" + Le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

bool WriteWaveSeeds(const std::string& folder) {
    // The program's own layout, and one with an odd-sized chunk and its pad byte before the data.
    return WriteBytes(folder + "/stereo16", Wave(2, 16, "", 20)) &&
           WriteBytes(folder + "/mono8_odd_chunk",
                      Wave(1, 8, Chunk("LIST", "abc") + std::string(1, '\0'), 9));
}

// Requests (first byte even) and replies (odd) as the copy link writes them.
bool WriteCopyMessageSeeds(const std::string& folder) {
    using plat::CopyMessageWriter;
    const std::string requests = CopyMessageWriter(plat::kCopyList).Framed() +
                                 CopyMessageWriter(plat::kCopyActivate).U64(0x1234).Framed() +
                                 CopyMessageWriter(plat::kCopyPost).U64(0x1234).U32(0x42D).Framed();
    CopyMessageWriter windows(plat::kCopyWindows);
    windows.U32(2).U64(0x10).U16(5).Bytes("Title").U64(0x20).U16(0);
    const std::string replies = windows.Framed() + CopyMessageWriter(plat::kCopyResult).U32(1).Framed();
    return WriteBytes(folder + "/requests", std::string(1, '\x06') + requests) &&
           WriteBytes(folder + "/replies", std::string(1, '\x41') + replies);
}

// Runs of callers for the copy server target: four set-up bytes (window count, title lengths,
// which windows take activate and post), then events (connect 0x00 | caller, go 0x40 | caller,
// send 0x80 | caller with a length byte and the bytes). Window i is handle (i + 1) * 0x100.
std::string Send(int caller, const std::string& bytes) {
    return std::string(1, static_cast<char>(0x80 | caller)) +
           std::string(1, static_cast<char>(bytes.size())) + bytes;
}

bool WriteCopyServerSeeds(const std::string& folder) {
    using plat::CopyMessageWriter;
    const std::string list = CopyMessageWriter(plat::kCopyList).Framed();
    const std::string activate = CopyMessageWriter(plat::kCopyActivate).U64(0x200).Framed();
    const std::string post = CopyMessageWriter(plat::kCopyPost).U64(0x100).U32(0x42D).Framed();
    const std::string refusedPost = CopyMessageWriter(plat::kCopyPost).U64(0x100).U32(0x401).Framed();
    const std::string stray = CopyMessageWriter(plat::kCopyActivate).U64(0x1234).Framed();
    // One caller asks everything once, then goes.
    const std::string each = std::string("\x03\x05\x03\x01\x00", 5) + Send(0, list) + Send(0, activate) +
                             Send(0, post) + Send(0, refusedPost) + Send(0, stray) + "\x40";
    // Two callers whose requests arrive in pieces, interleaved; both in one send after that.
    std::string pieces("\x02\x01\xFF\xFF\x00\x01", 6);
    for (std::size_t i = 0; i < post.size(); i += 5)
        pieces += Send(0, post.substr(i, 5)) + Send(1, list.substr(std::min(i, list.size()), 5));
    pieces += Send(1, activate + post);
    // More callers than are served at once: the seventeenth is refused until one goes.
    std::string crowd("\x01\x00\xFF\xFF", 4);
    for (int caller = 0; caller < 18; ++caller) crowd += std::string(1, static_cast<char>(caller));
    crowd += Send(16, list) + Send(3, list) + "\x43" + std::string(1, '\x10') + Send(16, list);
    // A length beyond any request, and a message that is no request, after a good one.
    const std::string tooLong = std::string("\x01\x00\xFF\xFF\x00\x01", 6) +
                                Send(0, list + Le(0x7FFFFFFF, 4)) +
                                Send(1, list + CopyMessageWriter(plat::kCopyResult).U32(1).Framed());
    // More windows than a list carries, with titles longer than it carries.
    const std::string many = std::string("\x47\x80\xFF\xFF\x00", 5) + Send(0, list);
    return WriteBytes(folder + "/each_request", each) && WriteBytes(folder + "/pieces", pieces) &&
           WriteBytes(folder + "/crowd", crowd) && WriteBytes(folder + "/cut_off", tooLong) &&
           WriteBytes(folder + "/many_windows", many);
}

// A section header, a graph block, and one older settings record of each size.
bool WriteViewBlockSeeds(const std::string& folder) {
    std::string bytes(132, '\x01');
    bytes += std::string(1, '\0') + std::string(222, '\x02');
    bytes += std::string(1, '\x01') + std::string(298, '\x03');
    bytes += std::string(1, '\x02') + std::string(870, '\x04');
    bytes += std::string(1, '\x03') + std::string(1525, '\x05');
    bytes += std::string(1, '\x04') + std::string(2228, '\x06');
    return WriteBytes(folder + "/section", bytes);
}

// The default views as the view set saves them, behind the version field of a current file.
bool WriteViewSetSeeds(const std::string& folder) {
    const std::string scratch = folder + "/scratch";
    CViewSet set;
    set.CreateDefaultViews();
    plat::File file;
    const bool saved = file.Open(scratch, "wb") && set.SaveViews(&file) == 0 && file.Close();
    const std::string section = ReadBytes(scratch);
    plat::DeleteFile(scratch);
    std::string version(kVersionFieldSize, '\0');
    version.replace(0, std::strlen(kCurrentVersion), kCurrentVersion);
    return saved && WriteBytes(folder + "/default_views", version + section);
}

// A count of three (the two count bytes) and the file the graph writes for it.
bool WriteAnalysisResultSeeds(const std::string& folder) {
    const std::string scratch = folder + "/scratch";
    const float values[3] = {-12.5f, 0.0f, 3.25e-7f};
    const bool written = WriteAnalysisResultFile(scratch, values, 3) == 0;
    const std::string bytes = ReadBytes(scratch);
    plat::DeleteFile(scratch);
    return written && WriteBytes(folder + "/three_values", std::string("\x03\x00", 2) + bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: seed_writer <corpus folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    for (const char* target : {"condition_file", "data_file", "open_load", "wave", "copy_message",
                               "copy_server", "view_blocks", "view_set", "analysis_result"})
        plat::CreateFolder(root + "/" + target);
    bool ok = WriteLxCondition(root + "/condition_file/lx.MXC") &&
              WriteGxCondition(root + "/condition_file/ro1.MXC") &&
              WriteDataFile(root + "/data_file/two_channels.MXD") &&
              WriteResampledFile(root + "/data_file/resampled.MXR") &&
              WriteOpenLoadSeeds(root + "/open_load") && WriteWaveSeeds(root + "/wave") &&
              WriteCopyMessageSeeds(root + "/copy_message") && WriteCopyServerSeeds(root + "/copy_server") &&
              WriteViewBlockSeeds(root + "/view_blocks") && WriteViewSetSeeds(root + "/view_set") &&
              WriteAnalysisResultSeeds(root + "/analysis_result");
    if (!ok) std::fprintf(stderr, "seed_writer: a seed could not be written\n");
    return ok ? 0 : 1;
}
