// Starting programs. Arguments go to the new process as a vector, never through a shell, so
// no text in them can change what is run. Any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Starts args[0] (a path, or a name searched in PATH) with the arguments; texts are CP932 and
// "\" in the program path reads as "/". With wait, returns once the process has ended and
// puts its exit status into *exitCode; without, the process runs on and is reaped when it
// ends. False when it cannot be started.
bool StartProcess(const std::vector<std::string>& args, bool wait, int* exitCode = nullptr);

// True only when `pid` is a process id and no process of that id runs any more (a process of
// another user still counts as running). What a process left behind under its id may go then.
bool ProcessEnded(long pid);
// The process id that `digits` spell in decimal as a name made from getpid() does; 0 for any
// other text (empty, a sign, a leading zero, beyond the range of ids).
long ParseProcessId(std::string_view digits);

}  // namespace plat
