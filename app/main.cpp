// The program: the one application object and the start of its message loop.
#include "app/ext_classes.h"

CExtApp theApp;

int main(int argc, char** argv) {
    return plat::RunWinApp(theApp, argc, argv);
}
