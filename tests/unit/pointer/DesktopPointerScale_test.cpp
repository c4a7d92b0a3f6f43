#include "pointer/DesktopPointerScale.h"

#include "form/Bindings.h"
#include "form/ControlTable.h"
#include "form/Skins.h"
#include "pointer/SystemPage.h"
#include "support/FakeHost.h"
#include "support/RecordingSystemSettings.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vorlix {
namespace {

namespace scale = desktop_scale;

// Each remembered speed against every desktop's scale: libinput's (GNOME, Plasma, X11 libinput
// devices) and the X server's own deceleration. Below 10 every desktop slows the pointer.
TEST(DesktopPointerScaleTest, SpeedOnEachDesktop) {
  const struct {
    int speed;
    std::optional<double> libinput;
    std::optional<double> deceleration;
    const char* plasma;
  } cases[] = {
      {2, -0.8, 5.0, "-0.800"},                  // page position 1
      {5, -0.5, 2.0, "-0.500"},                  //
      {8, -0.2, 1.25, "-0.200"},                 //
      {10, 0.0, 1.0, "0.000"},                   // the neutral speed is each desktop's default
      {14, 0.4, 1.0, "0.400"},                   // faster: the core control's job on the server
      {15, 0.5, 1.0, "0.500"},                   //
      {20, 1.0, 1.0, "1.000"},                   // page position 10: libinput's fastest
      {0, std::nullopt, std::nullopt, nullptr},  // never chosen: the desktop keeps its own
      {21, std::nullopt, std::nullopt, nullptr}, //
      {-1, std::nullopt, std::nullopt, nullptr}, //
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    EXPECT_EQ(scale::LibinputSpeed(c.speed), c.libinput);
    EXPECT_EQ(scale::ConstantDeceleration(c.speed), c.deceleration);
    if (c.plasma != nullptr) {
      EXPECT_EQ(scale::PlasmaReal(*c.libinput), c.plasma);
    }
  }
}

TEST(DesktopPointerScaleTest, PrecisionOnEachDesktop) {
  const struct {
    int acceleration;
    const char* gnome;
    int plasma;
    std::array<unsigned char, 3> libinput;
  } cases[] = {
      {0, "flat", 1, {0, 1, 0}},
      {1, "adaptive", 2, {1, 0, 0}},
      {2, "adaptive", 2, {1, 0, 0}}, // any acceleration is precision on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.acceleration);
    const auto profile = scale::ProfileFor(c.acceleration);
    EXPECT_EQ(scale::GnomeProfile(profile), c.gnome);
    EXPECT_EQ(scale::PlasmaProfile(profile), c.plasma);
    EXPECT_EQ(scale::LibinputProfileBytes(profile), c.libinput);
  }
}

TEST(DesktopPointerScaleTest, DoubleClickAndWheelLines) {
  const struct {
    int value;
    std::optional<int> doubleClick;
    std::optional<int> wheel;
  } cases[] = {
      {480, 480, 480},
      {900, 900, 900},
      {3, 3, 3},
      {1, 1, 1},
      {0, std::nullopt, std::nullopt},  // never chosen
      {-1, std::nullopt, std::nullopt}, // one screen at a time: Plasma has no such setting
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(scale::DoubleClickTime(c.value), c.doubleClick);
    EXPECT_EQ(scale::WheelLines(c.value), c.wheel);
  }
}

TEST(DesktopPointerScaleTest, PlasmaRealsHaveThreeDecimalsAndNoNegativeZero) {
  EXPECT_EQ(scale::PlasmaReal(-0.0), "0.000");
  EXPECT_EQ(scale::PlasmaReal(-1e-9), "0.000");
  EXPECT_EQ(scale::PlasmaReal(0.4), "0.400");
  EXPECT_EQ(scale::PlasmaReal(-1.0), "-1.000");
}

// A Qt program runs under the user's locale; KConfig reads only the point.
TEST(DesktopPointerScaleTest, PlasmaRealsKeepThePointUnderACommaLocale) {
  const test::ScopedLocale comma(test::kCommaLocale);
  if (!comma.Ok()) GTEST_SKIP() << test::kCommaLocale << " is missing: run scripts/setup to make it";
  EXPECT_EQ(scale::PlasmaReal(0.6), "0.600");
  EXPECT_EQ(scale::PlasmaReal(-0.5), "-0.500");
  EXPECT_EQ(scale::PlasmaReal(-1e-9), "0.000");
}

TEST(DesktopPointerScaleTest, HintNamesTheDesktopAndTheSettingsItTakes) {
  const struct {
    PointerDesktop desktop;
    const char* hint;
  } cases[] = {
      {{"GNOME", {true, true, true, false}}, "Apply sets GNOME: speed, precision, double-click"},
      {{"Plasma (Wayland)", {true, true, true, true}},
       "Apply sets Plasma (Wayland): speed, precision, double-click, wheel lines"},
      {{"X11", {true, true, false, false}}, "Apply sets X11: speed, precision"},
      {{}, "No desktop takes these settings: Apply only keeps them"},
      {{"X11", {}}, "No desktop takes these settings: Apply only keeps them"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hint);
    EXPECT_EQ(PointerDesktopHint(c.desktop), c.hint);
  }
}

TEST(DesktopPointerScaleTest, TheSystemPageShowsTheHintOfItsDesktop) {
  ControlTable controls;
  Bindings bindings;
  Skins skins;
  test::FakeHost host;
  test::RecordingSystemSettings system;
  system.desktop = {"GNOME", {true, true, true, false}};
  SystemPage page{{controls, bindings, skins, host}, system};
  EXPECT_EQ(controls["lbl_msedesktop"].caption, "Apply sets GNOME: speed, precision, double-click");
  EXPECT_EQ(controls["lbl_msedesktop"].parent, "page_MseAdv");
  EXPECT_TRUE(controls["lbl_msedesktop"].visible);
}

} // namespace
} // namespace vorlix
