// For tests: a combo box's list opened as the user's press on its field opens it.
#pragma once

class CComboBox;

namespace plat {
// Opens the combo's list as a press on its field does, the pointer left where it pressed, and
// closes it again; the item the open list highlighted, CB_ERR when none.
int DropDownAsUser(CComboBox& combo);
}  // namespace plat
