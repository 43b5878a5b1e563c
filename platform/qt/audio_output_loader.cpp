#include <dlfcn.h>

#include <cstdio>

#include "platform/qt/audio_output.h"
#include "platform/system_info.h"

namespace plat {

AudioOutput* LoadAudioOutputModule(const std::string& osPath, std::string* error) {
    // Bound at once, so a module that does not fit this program fails here and not on a play.
    void* module = dlopen(osPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* why = dlerror();
        *error = "cannot load " + osPath + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    const auto entry = reinterpret_cast<AudioModuleEntry>(dlsym(module, kAudioModuleEntry));
    AudioOutput* output = entry ? entry() : nullptr;
    if (output == nullptr) {
        *error = osPath + " is no audio module of this program";
        dlclose(module);
    }
    return output;
}

AudioOutput* ProgramAudioOutput() {
    static AudioOutput* const output = [] {
        const std::string self = GetExecutableOsPath();
        const std::size_t slash = self.rfind('/');
        std::string error = "the program's own folder is unknown";
        // Never a bare name: the loader would look for that along paths the environment sets.
        AudioOutput* loaded = nullptr;
        if (slash != std::string::npos)
            loaded = LoadAudioOutputModule(self.substr(0, slash + 1) + kAudioModuleName, &error);
        if (loaded == nullptr) std::fprintf(stderr, "marovex: no sound: %s\n", error.c_str());
        return loaded;
    }();
    return output;
}

}  // namespace plat
