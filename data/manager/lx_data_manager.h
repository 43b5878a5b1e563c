// CLxDataManager: the data manager of the LX measurement system, the class that every
// workspace and dialog creates. It adds the LX condition; acquisition, analog output and
// condition creation build on it. Threads: as CDataManager.
#pragma once

#include <string>

#include "data/condition/meas_cond.h"
#include "data/manager/data_manager_ext.h"

class CLxDataManager : public CDataManagerExt {
public:
    CLxDataManager();
    ~CLxDataManager() override;

    void Clear() override;

    // LX condition saves: as the condition saves, writing the LX condition instead.
    int SaveLxConditionString(const std::string& name) override;
    int SaveLxCondition(const char* name) override;
    int SaveOpenLxCondition() override;
    int SaveLxConditionAsString(const std::string& path) override;
    int SaveLxConditionAs(const char* path) override;
    int SaveOpenLxConditionIfExists() override;

    virtual LxMeasCond* GetLxMeasCond();
    // Kept free for later use; nothing calls it.
    virtual int ReservedSlot() { return 0; }
    // Called by the main frame every 30 s; nothing to check here.
    virtual void OnPeriodicCheck() {}
    virtual int ReadTeds() { return 0; }

protected:
    LxMeasCond lxMeasCond_;
};
