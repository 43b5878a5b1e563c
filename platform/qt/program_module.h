// Modules of the program's own: parts that link a library most runs never use (Qt Multimedia for
// sound, Qt Print Support for printing), built as shared modules beside the executable and
// loaded on first use, so that the library costs no memory until then. Each exports one
// function that hands out its object, an implementation of an interface of platform/qt; only
// virtual calls cross over, so a module needs none of the program's own code.
// User-interface thread only.
#pragma once

#include <string>

namespace plat::gui_detail {

// A module's one export: its object (owned by the module, for the process's life).
using ModuleEntry = void* (*)();

// Loads the module at `osPath` and returns what its `entry` hands out; null with `error` saying
// why (the path and the loader's reason) when it is missing or is no module of ours. A loaded
// module stays.
void* LoadModule(const std::string& osPath, const char* entry, std::string* error);

// The module `name` in the executable's own folder (never a path from outside), loaded once;
// null when it cannot be loaded, which the first call says on standard error.
void* LoadProgramModule(const char* name, const char* entry);

}  // namespace plat::gui_detail
