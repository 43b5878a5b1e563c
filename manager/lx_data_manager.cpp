/*
 * Keeps the LX condition through the manager's lifetime and writes it to condition files. Saves by
 * name join the name to the data folder and then, like saves by path, end in SaveLxConditionAs.
 * That routine passes the writing of condition and after-info as a callback to the shared save
 * routine.
 */
#include "manager/lx_data_manager.h"

#include "data/util/path.h"
#include "platform/win_types.h"

CLxDataManager::CLxDataManager() {
    InitMeasCondLx(lxMeasCond_);
    // The condition file reads LX files straight into our LX condition.
    AttachConditionFile(*conditionFile_);
}

CLxDataManager::~CLxDataManager() {
    // The thread procedures work on this object, so the threads go before the condition's memory
    // is freed.
    DeleteAcquisitionThreads();
    FreeMeasCondLx(lxMeasCond_);
}

void CLxDataManager::Clear() {
    CDataManagerExt::Clear();
    FreeMeasCondLx(lxMeasCond_);
    InitMeasCondLx(lxMeasCond_);
}

int CLxDataManager::SaveLxConditionString(const std::string& name) {
    return SaveLxCondition(name.c_str());
}

int CLxDataManager::SaveLxCondition(const char* name) {
    char path[MAX_PATH];
    JoinPath(path, dataFolder_, name ? name : "");
    return SaveLxConditionAs(path);
}

int CLxDataManager::SaveOpenLxCondition() {
    return SaveLxCondition(condFileName_.c_str());
}

int CLxDataManager::SaveLxConditionAsString(const std::string& path) {
    return SaveLxConditionAs(path.c_str());
}

int CLxDataManager::SaveLxConditionAs(const char* path) {
    return SaveConditionFile(
        path, [this](CConditionFile& file) { return file.WriteLxCondition(lxMeasCond_, afterInfo_); });
}

int CLxDataManager::SaveOpenLxConditionIfExists() {
    return SaveConditionFileIfExists([this](const char* path) { return SaveLxConditionAs(path); });
}

LxMeasCond* CLxDataManager::GetLxMeasCond() {
    // Callers must expect null while no state flag is set; otherwise they get the manager's own
    // condition, not a copy.
    return GetStateFlags() == 0 ? nullptr : &lxMeasCond_;
}
