// Hints to the system about how a block of memory will be used. Any thread.
#pragma once

#include <cstddef>

namespace plat {

// Asks the system to back the whole large pages inside a block that is about to be written from
// end to end with large pages, so that it is faulted in a few hundred times, not once every 4 KiB
// (each fault is costly, on a virtual machine most of all). A hint only: nothing changes in the
// block, and nothing happens where the system does not offer it.
void AdviseWholeUse(void* block, std::size_t bytes);

}  // namespace plat
