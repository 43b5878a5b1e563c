// The templates of the test-condition editor's dialogs and pages, registered by the
// application with the other dialog templates (tests register them themselves).
#pragma once

#include <cstddef>

#include "platform/gui/dialog_template.h"

// The test-condition dialog, its pages, the module and comment dialogs, the TEDS list.
const DlgTemplate* GetConditionDlgTemplates(std::size_t* count);
// The channel settings dialog and the engineering-unit and dB sub-dialogs.
const DlgTemplate* GetChannelDlgTemplates(std::size_t* count);
// The trigger page and dialog, the group list page and the T-Y and X-Y group dialogs.
const DlgTemplate* GetTriggerGroupDlgTemplates(std::size_t* count);
void RegisterConditionDialogs();
// The RO-1 pages and dialogs (registered by RegisterConditionDialogs).
void RegisterRo1Dialogs();
// The RO-1 trigger page and group channel dialogs (registered by RegisterRo1Dialogs).
void RegisterRo1TriggerGroupDialogs();
// The RO-1 CAN channel list page, settings and bit map (registered by RegisterRo1Dialogs).
void RegisterRo1CanDialogs();
