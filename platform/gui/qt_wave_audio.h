// Plays the WAVE devices of platform/wave_audio.h through the system's audio output (Qt
// Multimedia, in the program's audio module, which the first open loads: kNoModule when it is
// missing). InstallQtWaveAudioService puts the service in place for the process's life; the
// program does this at start. User-interface thread only.
#pragma once

namespace plat {
void InstallQtWaveAudioService();
}
