/*
 * Keeps the LX condition initialised from construction to destruction, and withholds it from
 * callers while the state word is 0.
 */
#include "data/manager/lx_data_manager.h"

CLxDataManager::CLxDataManager() { InitMeasCondLx(lxMeasCond_); }

CLxDataManager::~CLxDataManager() {
    DeleteAcquisitionThreads();
    FreeMeasCondLx(lxMeasCond_);
}

void CLxDataManager::Clear() {
    CDataManagerExt::Clear();
    FreeMeasCondLx(lxMeasCond_);
    InitMeasCondLx(lxMeasCond_);
}

LxMeasCond* CLxDataManager::GetLxMeasCond() { return GetStateFlags() == 0 ? nullptr : &lxMeasCond_; }
