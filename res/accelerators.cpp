// The main frame's accelerator table (213).
#include "platform/gui/messages.h"
#include "platform/gui/resources.h"
#include "res/resource_tables.h"

namespace {

constexpr ACCEL Key(BYTE modifiers, UINT key, UINT command) {
    return ACCEL{static_cast<BYTE>(FVIRTKEY | modifiers), static_cast<WORD>(key), static_cast<WORD>(command)};
}

const AcceleratorTemplate kAccelerators[] = {
    {213,
     {Key(0, VK_F4, 32872), Key(0, VK_F5, 32873), Key(0, VK_F8, 32799), Key(0, VK_F9, 32800),
      Key(FCONTROL, 'O', 57601), Key(FCONTROL, 'N', 32913), Key(FALT, VK_PRIOR, 32875),
      Key(FALT, VK_NEXT, 32859), Key(0, VK_F6, 32922), Key(FSHIFT, VK_F6, 32921), Key(FCONTROL, 'A', 32809),
      Key(FCONTROL, 'L', 32807), Key(FCONTROL, 'S', 32813), Key(FCONTROL, 'P', 32823),
      Key(FCONTROL, 'G', 32811)}},
};

}  // namespace

void RegisterAccelerators() {
    plat::RegisterAcceleratorTemplates(kAccelerators, std::size(kAccelerators));
}
