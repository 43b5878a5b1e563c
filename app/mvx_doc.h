// CMvxDoc: the document of the single-document frame. It stores nothing: the data live in the
// workspaces' data managers, so opening a file as the document only checks that it reads.
#pragma once

#include "platform/gui/doc_view.h"

class CMvxDoc : public CDocument {};
