// A start of the program reads its settings from the ini and an exit saves them; with a large
// ini both must cost about one read and one write of the file. The reference is a plain read of
// the same file into fresh memory, a count of its lines, and a write of it through a temporary
// and a rename.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/dsp_ratio.h"
#include "platform/profile.h"

namespace {

std::string Folder() {
    static const std::string folder = [] {
        std::string pattern =
            std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bench_profile_XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        static char removeAtExit[4096];
        std::snprintf(removeAtExit, sizeof removeAtExit, "rm -rf '%s'", pattern.c_str());
        std::atexit([] { (void)std::system(removeAtExit); });
        return pattern;
    }();
    return folder;
}

// Many sections of other keys first, then the three sections the settings use.
std::string LargeIni(std::size_t bytes) {
    std::string text = "; settings\r\n";
    char line[96];
    for (int section = 0; text.size() < bytes; ++section) {
        std::snprintf(line, sizeof line, "[Channel%05d]\r\n", section);
        text += line;
        for (int key = 0; key < 20; ++key) {
            std::snprintf(line, sizeof line, "Key%02d=%d,%d,value text\r\n", key, section, key);
            text += line;
        }
        text += "\r\n";
    }
    for (const char* section : {"File", "Param", "TextImport"}) {
        text += "[" + std::string(section) + "]\r\n";
        for (int key = 0; key < 25; ++key) text += "Setting" + std::to_string(key) + "=1\r\n";
    }
    return text;
}

bool WriteAll(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

constexpr const char* kSections[] = {"File", "Param", "TextImport"};

void BM_ProfileStartAndSave(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
    const std::string ini = Folder() + "/marovex.ini";
    const std::string plain = Folder() + "/plain.ini";
    const std::string plainTemp = Folder() + "/plain.tmp";
    const std::string text = LargeIni(bytes);
    if (!WriteAll(ini, text) || !WriteAll(plain, text)) {
        state.SkipWithError("cannot write the ini");
        return;
    }
    long long stamp = 1000000000;
    RunAgainstReference(
        state, "plain_io",
        [&] {
            // As a new start sees it: the file changed since it was last read.
            const timespec times[2] = {{stamp, 0}, {stamp, 0}};
            ++stamp;
            utimensat(AT_FDCWD, ini.c_str(), times, 0);
            int sum = 0;
            for (const char* section : kSections)
                for (int key = 0; key < 25; ++key)
                    sum += plat::GetProfileInt(ini, section, "Setting" + std::to_string(key), 0);
            plat::ProfileWriteScope save(ini);
            for (const char* section : kSections)
                for (int key = 0; key < 25; ++key)
                    plat::WriteProfileString(ini, section, "Setting" + std::to_string(key),
                                             std::to_string(sum));
            return save.Commit() ? sum : -1;
        },
        [&] {
            // Into fresh memory, as a start reads it.
            std::FILE* f = std::fopen(plain.c_str(), "rb");
            std::vector<char> buffer(text.size());
            const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), f);
            std::fclose(f);
            std::size_t lines = 0;
            for (const char* p = buffer.data();
                 (p = static_cast<const char*>(std::memchr(p, '\n', buffer.data() + got - p))) != nullptr;
                 ++p)
                ++lines;
            f = std::fopen(plainTemp.c_str(), "wb");
            std::fwrite(buffer.data(), 1, got, f);
            std::fclose(f);
            std::rename(plainTemp.c_str(), plain.c_str());
            return lines;
        });
    state.SetLabel(std::to_string(text.size() >> 20) + " MB");
}
BENCHMARK(BM_ProfileStartAndSave)->Arg(1)->Arg(28)->Unit(benchmark::kMillisecond);

}  // namespace
