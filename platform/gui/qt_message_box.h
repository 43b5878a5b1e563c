// Shows the program's message boxes as Qt dialogs. InstallQtMessageBoxService puts the service
// in place for the process's life (the program does this at start); tests keep answering boxes
// with plat::ScopedMessageBoxResponder, which takes precedence. User-interface thread only.
#pragma once

namespace plat {
void InstallQtMessageBoxService();
}
