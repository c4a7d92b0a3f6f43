#pragma once

#include "cli/CtlTool.h"
#include "device/HidBus.h"
#include "follow/FollowedMouse.h"
#include "form/Host.h"

#include <filesystem>
#include <sstream>

namespace vorlix {

// The follower's mouse: select-mode on one folder, through a device link of its own that stays
// open between switches, so it can tell whether the mouse still holds its last switch. The
// command's progress lines are kept back; its error becomes the outcome's one line.
class CtlFollowedMouse : public FollowedMouse {
public:
  CtlFollowedMouse(HidBus& bus, Host& host, std::filesystem::path dir);

  Outcome SelectMode(int mode) override;
  Since SinceLastSwitch() override { return tool_.SinceLastWrite(); }

  CtlTool& Tool() { return tool_; }

private:
  std::filesystem::path dir_;
  std::ostringstream out_;
  std::ostringstream err_;
  CtlTool tool_;
};

} // namespace vorlix
