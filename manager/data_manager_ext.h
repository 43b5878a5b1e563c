// CDataManagerExt: a layer of the data-manager chain that adds nothing of its own; the LX data
// manager derives from it. Threads: as CDataManager.
#pragma once

#include "manager/data_file_manager.h"

class CDataManagerExt : public CDataFileManager {
public:
    CDataManagerExt() = default;
    ~CDataManagerExt() override = default;
};
