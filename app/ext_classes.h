// The extended edition's classes: the ones the document template and the one application
// object use. They add nothing but their own identity to the base classes.
#pragma once

#include "app/mvx_app.h"
#include "app/mvx_doc.h"
#include "app/mvx_main_frame.h"
#include "app/mvx_view.h"

class CExtApp : public CMvxApp {
public:
    BOOL InitInstance() override { return CMvxApp::InitInstance(); }
    int ExitInstance() override { return CMvxApp::ExitInstance(); }
};

class CExtDoc : public CMvxDoc {};
class CExtView : public CMvxView {};
class CMainFrame : public CMvxMainFrame {};
