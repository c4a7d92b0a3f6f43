#pragma once

#include "apply/WorkingFolder.h"
#include "config/ButtonCaptions.h"
#include "config/ModeImage.h"
#include "device/ApplyReport.h"
#include "device/ApplySequence.h"
#include "device/DeviceLink.h"
#include "device/HidDiscovery.h"
#include "device/MouseRecord.h"
#include "follow/FollowedMouse.h"
#include "form/Host.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

// The window's unsaved page laid over its working folder: the mode it edits as the pages hold it.
struct WindowOverlay {
  int mode = 0; // the page's mode 1..5; 0: none
  // The page's mode as its files hold it (its changes are being dropped), not as the page does.
  bool fromFiles = false;
  // nothing: the page holds no true image (its file could not be read and it was not saved since)
  std::optional<ModeImage> image;
  std::optional<ButtonCaptions> captions;
  RepeatSettings repeat;
  std::array<std::string, kModeCount> modeNames{};
  int selectedMode = 0; // the mode the mouse is to end on
  std::function<void()> applyPointerSettings;
};

// What the mouse is to hold, worked out from one reading of a folder: every macro compiled and
// every macro button bound to its macro's slot by the name it shows.
struct MousePlanned {
  ApplyRequest request;
  std::vector<std::string> shortened; // macros cut to fit the mouse
  // One line per button whose macro would not play, per macro that cannot be compiled and per
  // file that stands in the way; while there is any, nothing may be sent.
  std::vector<std::string> problems;
  // Why a mode is not sent ("<file>: <why>"); empty for one that is.
  std::array<std::string, kModeCount> notSent{};
  bool Ready() const { return problems.empty(); }
};

// The one door to the mouse for the window, vorlixctl and the follower: it alone reads a working
// folder for the mouse and alone runs what reaches the mouse (Apply, a mode switch, reading the
// modes, verifying), each returning what happened.
class MouseService {
public:
  enum class Status { kOk, kTransferFailed, kNoMouse, kNoPermission, kBadFile, kBusy, kDiffers };
  struct Outcome {
    Status status = Status::kOk;
    std::string error;                 // one line when status is not kOk
    std::vector<std::string> progress; // what was done, in order
    std::optional<ApplyReport> report; // of the write sequence, when one ran
  };
  static constexpr const char* kNoMouseText = "no mouse found (vendor 0x4321, product 0x6789)";
  static constexpr const char* kVerifiedText = "verified: the mouse holds the modes that were sent";
  static constexpr const char* kMacrosLeftAlone =
      "no Macro folder: the mouse's macro slots are left as they are (--clear-macros writes them empty)";

  MouseService(DeviceLink& link, MouseRecord& record, ApplySequence& sequence);

  struct ApplyOptions {
    bool everyMode = true;    // a mode that cannot be read refuses the whole Apply (else it is left out)
    bool clearMacros = false; // without a Macro folder the slots are written empty (else left alone)
    bool full = false;        // write everything, whatever the record says
    bool readModesFirst = false;
  };
  // Apply's plan from the folder now, under the window's page when there is one. Throws UserError
  // for a file that stands in the way.
  MousePlanned PlanApply(const WorkingFolder& folder, Host& host, const ApplyOptions& options,
                         const WindowOverlay* overlay = nullptr) const;
  // A switch to `mode`: only what that mode needs is read strictly and compiled. Throws UserError.
  MousePlanned PlanSwitch(const WorkingFolder& folder, Host& host, int mode) const;
  // The plan to the mouse, on the connection held.
  ApplyReport Send(const ApplyRequest& request) { return sequence_.Run(request); }

  // Whole commands: each opens the mouse first when it is not held.
  Outcome Apply(const WorkingFolder& folder, Host& host, const ApplyOptions& options);
  // Makes `mode` the one the mouse plays, then keeps it as the folder's selection.
  Outcome SelectMode(const WorkingFolder& folder, Host& host, int mode);
  // Reads the five modes into the folder's image files: all of them, or none.
  Outcome ReadModes(const WorkingFolder& folder);
  // Whether the mouse holds the five modes the folder's Apply would send; the differences in
  // `progress`, one line per byte.
  Outcome Verify(const WorkingFolder& folder, Host& host);

  struct Listing {
    Outcome outcome;
    std::vector<DeviceInterface> interfaces;
    int firmwareVersion = 0;
  };
  Listing List();

  // Reads the five modes into the record under the lock, so what another writer left becomes
  // known (its slots cannot be read); false when the mouse could not be read whole.
  bool LearnModes();
  // Since this writer's last write: whether the same mouse still holds the stamp it left then.
  FollowedMouse::Since SinceLastWrite();

  // The status and line a report stands for.
  static Outcome OutcomeOf(const ApplyReport& report);

  DeviceLink& Link() { return link_; }
  MouseRecord& Record() { return record_; }

private:
  // Opens the mouse when it is not held and checks the interface `role` names.
  Outcome Reach(int DeviceHandles::*role);
  Outcome ReadAll(std::array<ModeImage, kModeCount>& images, const std::string& failureNote);

  DeviceLink& link_;
  MouseRecord& record_;
  ApplySequence& sequence_;
};

// A link, record and sequence of its own: the mouse as vorlixctl and the follower hold it.
struct OwnMouse {
  OwnMouse(HidBus& bus, Host& host) : link(bus, host) {}
  DeviceLink link;
  MouseRecord record;
  ApplySequence sequence{link, record};
  MouseService service{link, record, sequence};
};

// The follower's mouse: switches through the service on a link kept open between switches, so it
// can tell whether the mouse still holds its last switch.
class ServiceFollowedMouse : public FollowedMouse {
public:
  ServiceFollowedMouse(HidBus& bus, Host& host, WorkingFolder folder)
      : mouse_(bus, host), host_(host), folder_(std::move(folder)) {}
  Outcome SelectMode(int mode) override;
  Since SinceLastSwitch() override { return mouse_.service.SinceLastWrite(); }
  MouseService& Service() { return mouse_.service; }

private:
  OwnMouse mouse_;
  Host& host_;
  WorkingFolder folder_;
};

} // namespace vorlix
