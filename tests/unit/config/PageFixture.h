#pragma once

#include "config/ModeImage.h"
#include "form/Bindings.h"
#include "form/ControlTable.h"
#include "form/NameCheck.h"
#include "form/Page.h"
#include "form/Skins.h"
#include "support/FakeHost.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vorlix::test {

// The window's tables, skins that all exist unless a test removes one, and the mode images with
// mode 2 selected, so every commit is seen in stored image 2.
struct PageRig {
  PageRig() {
    skins.SetFolder("/skins", "png");
    ListSkins();
    images.SelectMode(2);
  }
  PageRig(const PageRig&) = delete;
  PageRig& operator=(const PageRig&) = delete;

  FormContext Context() { return {controls, bindings, skins, host}; }
  // Runs what the view runs when the user moves a track bar.
  void MoveTrackBar(const std::string& name, int position) {
    controls.SetPosition(name, position);
    bindings.Dispatch(name, ControlEvent::kChange);
  }
  std::string Picture(const std::string& control) const { return controls[control].picture; }
  // Bytes 1..63 of the working image reached stored image 2 and no other.
  void ExpectCommitted() const {
    ModeImage expected = images.working;
    expected[modebyte::kModeNumber] = 2;
    EXPECT_EQ(images.Stored(2), expected);
    for (int mode : {1, 3, 4, 5}) EXPECT_EQ(images.Stored(mode), ModeImage{}) << mode;
  }
  void MissingSkin(const std::string& skin) {
    missing.insert("/skins/" + skin + ".png");
    ListSkins(); // forgets what was asked so far
  }

  ControlTable controls;
  Bindings bindings;
  Skins skins;
  FakeHost host;
  ModeImages images;

private:
  void ListSkins() {
    skins.SetFileExists([this](const std::string& path) { return missing.count(path) == 0; });
  }
  std::set<std::string> missing; // skin files that do not exist
};

} // namespace vorlix::test
