/*
 * Prepares an X-Y buffer for one channel pair, with a fresh read cursor for each axis.
 */
#include "data/manager/rt_xy_buffer.h"

#include <cstring>

CRtXYBuffer::CRtXYBuffer() { std::memset(&settings, 0, sizeof settings); }

void CRtXYBuffer::Setup(int columns, int rows, double xMaximum, double xMinimum, double yMaximum, double yMinimum,
                        int groupIndex, int pairIndex, const XYGroupChan* entry) {
    SetRanges(columns, rows, xMaximum, xMinimum, yMaximum, yMinimum);
    group = groupIndex;
    pair = pairIndex;
    // Without an entry the earlier settings stay, and the cursors take their channel ids from
    // those.
    if (entry) settings = *entry;
    xCursor = MonitorReadCursor{};
    yCursor = MonitorReadCursor{};
    xCursor.channelId = settings.xCchannel;
    yCursor.channelId = settings.yCchannel;
}
