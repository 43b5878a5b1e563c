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

    // New conditions built here rather than read: the default LX condition with its T-Y group,
    // or an empty one to be filled by an import. `kind` is "MXT" for a template, anything else
    // a test condition. Creating gives -1 while data files are open. UpdateConditionRanges
    // recomputes rates and input conversions of the LX channels after an edit;
    // SyncMemosToMeasCond copies the memos into the RO-1 condition that printing reads.
    virtual int CreateCondition(const char* kind, const char* code);
    virtual int SetConditionKind(const char* kind, const char* code);
    virtual int RebuildViews();
    virtual int CreateEmptyCondition(const char* code);
    virtual int UpdateConditionRanges();
    virtual int SyncMemosToMeasCond();

    // Called by the main frame every 30 s; nothing to check here.
    virtual void OnPeriodicCheck() {}
    virtual int ReadTeds() { return 0; }

    // The parts of a new condition: the default LX condition and its T-Y group.
    virtual int CreateDefaultLxCondition(const char* kind);
    virtual int CreateDefaultTYGroups();

    // The empty LX condition that an import starts from.
    virtual int InitLxMeasCondDefaults();

protected:
    LxMeasCond lxMeasCond_;
};
