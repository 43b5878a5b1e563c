/*
 * Keeps one settings record for the process, replaced whole and read by reference.
 */
#include "graph/spectrum/spectrum_app_settings.h"

namespace {
SpectrumAppSettings g_settings;
}

const SpectrumAppSettings& GetSpectrumAppSettings() {
    return g_settings;
}

void SetSpectrumAppSettings(const SpectrumAppSettings& settings) {
    g_settings = settings;
}
