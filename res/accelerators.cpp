// The main frame's accelerator table (213).
#include "platform/gui/messages.h"
#include "platform/gui/resources.h"
#include "res/command_ids.h"
#include "res/resource_tables.h"

namespace {

// FVIRTKEY goes into each entry, so the key is read as a virtual-key code and not as a character.
// Letters must therefore be capitals: 'O' is the code of the O key, while 'o' has the value of
// VK_DIVIDE.
constexpr ACCEL Key(BYTE modifiers, UINT key, UINT command) {
    // The casts satisfy brace initialisation, which refuses narrowing; a command id above 65535
    // would lose its high bits here.
    return ACCEL{static_cast<BYTE>(FVIRTKEY | modifiers), static_cast<WORD>(key), static_cast<WORD>(command)};
}

const AcceleratorTemplate kAccelerators[] = {
    {213,
     {Key(0, VK_F4, kCmdMonitorStart), Key(0, VK_F5, kCmdMonitorStop), Key(0, VK_F8, kCmdTriggerStart),
      Key(0, VK_F9, kCmdTriggerStop), Key(FCONTROL, 'O', ID_FILE_OPEN),
      Key(FCONTROL, 'N', kCmdNewTestCondition), Key(FALT, VK_PRIOR, kCmdPreviousFile),
      Key(FALT, VK_NEXT, kCmdNextFile), Key(0, VK_F6, kCmdNextView), Key(FSHIFT, VK_F6, kCmdPrevView),
      Key(FCONTROL, 'A', kCmdParameterSettings), Key(FCONTROL, 'R', kCmdDisplaySettings),
      Key(FCONTROL, 'L', kCmdViewList), Key(FCONTROL, 'S', kCmdSoundPlayback),
      Key(FCONTROL, 'P', kCmdDataPrint), Key(FCONTROL, 'G', kCmdGroupList)}},
};

}  // namespace

void RegisterAccelerators() {
    // The count is of tables, not of keys: here 1.
    plat::RegisterAcceleratorTemplates(kAccelerators, std::size(kAccelerators));
}
