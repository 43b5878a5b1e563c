#include "manager/lx_data_manager.h"
void CDataManager::DumpMeasCond(const char*) {}
void CDataManager::DumpChanData(const char*) {}
void CLxDataManager::DumpMeasCond(const char*) {}
