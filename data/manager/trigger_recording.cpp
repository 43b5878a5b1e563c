// The trigger step that the measurement thread runs once per block. Until triggered
// recording exists it has nothing to do: no record is ever requested.
#include "data/manager/lx_data_manager.h"

int CLxDataManager::TriggerStep(int /*frames*/, int& /*remaining*/) { return 0; }
