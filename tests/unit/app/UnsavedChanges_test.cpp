#include "app/UnsavedChanges.h"

#include "support/FakeHost.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlix {
namespace {

// A change is the selected mode's working image or page keys against what was remembered at the
// last load or save; undoing an edit undoes the change.
TEST(UnsavedChangesTest, TellsAnEditOfTheImageOrOfAPageKeySinceTheLastRemember) {
  AppPaths paths;
  ModeImages images;
  test::FakeHost host;
  const bool skipSave = true;
  ModeFiles files(paths, images, host, skipSave);
  std::string caption = "Copy";
  files.AddKeys(
      {{"Key1",
        [&](IniFile& file, std::string_view section) { file.WriteString(section, "Key1", caption); },
        {}}});
  UnsavedChanges changes(images, files);

  EXPECT_FALSE(changes.ModeHasUnsavedChanges()) << "no mode selected";
  images.SelectMode(2);
  EXPECT_FALSE(changes.ModeHasUnsavedChanges()) << "nothing remembered yet";
  changes.RememberSavedMode();
  images.working[44] = 1;
  EXPECT_TRUE(changes.ModeHasUnsavedChanges()) << "image edited";
  images.working[44] = 0;
  EXPECT_FALSE(changes.ModeHasUnsavedChanges()) << "edit undone";
  caption = "Paste";
  EXPECT_TRUE(changes.ModeHasUnsavedChanges()) << "page key edited";
  changes.RememberSavedMode();
  EXPECT_FALSE(changes.ModeHasUnsavedChanges()) << "saved";
  images.SelectMode(3);
  EXPECT_TRUE(changes.ModeHasUnsavedChanges()) << "another mode than the one remembered";
  images.SelectMode(0);
  changes.RememberSavedMode();
  images.SelectMode(3);
  EXPECT_FALSE(changes.ModeHasUnsavedChanges()) << "a remember with no mode selected forgets";
}

} // namespace
} // namespace vorlix
