/*
 * Runs the base Clear before OnClear, and answers every full-scale query with -1.
 */
#include "manager/data_file_manager.h"

void CDataFileManager::Clear() {
    CDataManager::Clear();
    OnClear();
}

int CDataFileManager::GetChannelFullScale(double* /*max*/, double* /*min*/, int /*channelId*/) {
    return -1;
}
