#include "platform/qt/program_module.h"

#include <dlfcn.h>

#include <cstdio>
#include <map>

#include "platform/system_info.h"

namespace plat::gui_detail {

void* LoadModule(const std::string& osPath, const char* entry, std::string* error) {
    // Bound at once, so a module that does not fit this program fails here and not on first use.
    void* module = dlopen(osPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* why = dlerror();
        *error = "cannot load " + osPath + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    const auto function = reinterpret_cast<ModuleEntry>(dlsym(module, entry));
    void* object = function ? function() : nullptr;
    if (object == nullptr) {
        *error = osPath + " is no module of this program";
        dlclose(module);
    }
    return object;
}

void* LoadProgramModule(const char* name, const char* entry) {
    static std::map<std::string, void*> loaded;
    const auto known = loaded.find(name);
    if (known != loaded.end()) return known->second;
    const std::string self = GetExecutableOsPath();
    const std::size_t slash = self.rfind('/');
    std::string error = "the program's own folder is unknown";
    // Never a bare name: the loader would look for that along paths the environment sets.
    void* object =
        slash == std::string::npos ? nullptr : LoadModule(self.substr(0, slash + 1) + name, entry, &error);
    if (object == nullptr) std::fprintf(stderr, "marovex: %s\n", error.c_str());
    loaded[name] = object;
    return object;
}

}  // namespace plat::gui_detail
