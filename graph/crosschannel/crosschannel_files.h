// What the cross-channel panes' files share: the default CSV name built from the open data
// file's title. User-interface thread.
#pragma once

#include <string>

// The data file's title, ".Pickup" for the pick-up requests (31 to 33), "." kind and "." the
// channel, ".CSV"; the title alone with ".CSV" when all would not fit 256 bytes.
std::string CrossChannelCsvFileName(const char* kind, int channelId, int code);
