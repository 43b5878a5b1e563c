// What a pane's settings record asks of the realtime sample buffers, read from the two records
// the sample-hungry panes keep: the 1821-byte spectrum settings record (the frame is
// trunc(lines x 2.56) samples) and the 3427-byte correlation settings record.
#pragma once

#include <cstdint>
#include <span>

#include "graph/core/graph_family.h"
#include "platform/win_types.h"

// False for a record of another size.
bool ReadSpectrumPaneNeed(std::span<const BYTE> record, PaneSampleNeed* need);
bool ReadCorrelationPaneNeed(std::span<const BYTE> record, PaneSampleNeed* need);
// Sets the analysed channel of a spectrum settings record; false for a record of another size.
bool WriteSpectrumPaneChannel(std::span<BYTE> record, std::int32_t channel);
