#pragma once

#include <cstdint>
#include <functional>

class YControl;

// Where the GUI runs a control that waits for the user (a pop-up menu, a help box), a runner may
// stand in for the modal loop: tests and test hosts answer for the user with it. It returns the
// control's result (a menu's chosen tag, -1 for none). GUI thread only.
using ModalRunner = std::function<std::int32_t(YControl& modal)>;

// Installs the runner (empty: every control runs its own modal loop) and returns the one it
// replaces.
ModalRunner SetModalRunner(ModalRunner runner);
// The control's result through the installed runner, else through its own modal loop.
std::int32_t RunModalControl(YControl& modal, const std::function<std::int32_t()>& ownLoop);
