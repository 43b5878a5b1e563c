#include "graph/core/graph_context.h"

#include "manager/data_manager.h"

namespace {
CDataManager* g_dataManager = nullptr;
CAnalysisManager* g_analysisManager = nullptr;
GraphAppSettings g_appSettings;
}  // namespace

const GraphAppSettings& GetGraphAppSettings() {
    return g_appSettings;
}

void SetGraphAppSettings(const GraphAppSettings& settings) {
    g_appSettings = settings;
}

CDataManager* GetGraphDataManager() {
    return g_dataManager;
}

CDataManager* SetGraphDataManager(CDataManager* manager) {
    CDataManager* previous = g_dataManager;
    g_dataManager = manager;
    return previous;
}

CAnalysisManager* GetGraphAnalysisManager() {
    return g_analysisManager;
}

CAnalysisManager* SetGraphAnalysisManager(CAnalysisManager* manager) {
    CAnalysisManager* previous = g_analysisManager;
    g_analysisManager = manager;
    return previous;
}

bool IsGraphMonitoring() {
    return g_dataManager && (g_dataManager->GetStateFlags() & kStateMonitoring) != 0;
}
