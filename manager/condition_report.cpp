#include "manager/lx_data_manager.h"
void CLxDataManager::WriteConditionReport(std::string&) {}
void CLxDataManager::FormatTriggerTable(std::string&, const TrigCond&, int) {}
void CLxDataManager::FormatTYGroupTable(std::string&, const TYGroup&) {}
void CLxDataManager::FormatXYGroupTable(std::string&, const XYGroup&) {}
std::string CLxDataManager::GetStrainRangeName(int) {
    return {};
}
