#include "config/ModeImage.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

namespace vorlix {
namespace {

// An image whose byte k holds `start + k`, so every byte is told apart.
ModeImage Pattern(std::uint8_t start) {
  ModeImage image{};
  std::iota(image.begin(), image.end(), start);
  return image;
}

class ModeImagesTest : public ::testing::Test {
protected:
  ModeImages images;
};

TEST_F(ModeImagesTest, CommitWithNoModeSelectedChangesNoStoredImage) {
  images.working = Pattern(100);
  images.CommitModeImage();
  for (int mode = 1; mode <= kModeCount; ++mode) EXPECT_EQ(images.Stored(mode), ModeImage{}) << mode;
}

TEST_F(ModeImagesTest, CommitCopiesBytesOneToSixtyThreeIntoSelectedModeOnly) {
  images.SelectMode(3);
  images.working = Pattern(100);
  images.CommitModeImage();

  ModeImage expected = Pattern(100);
  expected[modebyte::kModeNumber] = 3;
  EXPECT_EQ(images.Stored(3), expected);
  for (int mode : {1, 2, 4, 5}) EXPECT_EQ(images.Stored(mode), ModeImage{}) << mode;
}

TEST_F(ModeImagesTest, CommitNeverCopiesByteZero) {
  images.SelectMode(2);
  images.working[modebyte::kModeNumber] = 5;
  images.CommitModeImage();
  EXPECT_EQ(images.Stored(2)[modebyte::kModeNumber], 2);
}

TEST_F(ModeImagesTest, StoreLoadedImageStampsTheNamedModeWhateverIsSelected) {
  images.SelectMode(1);
  images.working = Pattern(7);
  images.StoreLoadedImage(4);

  ModeImage expected = Pattern(7);
  expected[modebyte::kModeNumber] = 4;
  EXPECT_EQ(images.Stored(4), expected);
  EXPECT_EQ(images.Stored(1), ModeImage{});
}

TEST_F(ModeImagesTest, TakeStoredImageSetsWorkingByteZeroToTheModeNumber) {
  images.Stored(3) = Pattern(50); // byte 0 = 50, as a device read could leave it
  images.TakeStoredImage(3);

  ModeImage expected = Pattern(50);
  expected[modebyte::kModeNumber] = 3;
  EXPECT_EQ(images.working, expected);
  EXPECT_EQ(images.Stored(3), Pattern(50));
}

TEST_F(ModeImagesTest, SaveWorkingImageCopiesAllSixtyFourBytes) {
  images.working = Pattern(200);
  images.SaveWorkingImage(5);
  EXPECT_EQ(images.Stored(5), Pattern(200));
}

TEST_F(ModeImagesTest, RadiosAndFlagsChangeTogether) {
  for (int selected = 0; selected <= kModeCount; ++selected) {
    images.SelectMode(selected);
    for (int mode = 1; mode <= kModeCount; ++mode) {
      EXPECT_EQ(images.rb7(mode), mode == selected) << selected << "/" << mode;
      EXPECT_EQ(images.ModeFlags(mode), mode == selected ? 1 : 0) << selected << "/" << mode;
    }
    const auto expected = selected == 0 ? std::nullopt : std::optional<int>(selected);
    EXPECT_EQ(images.SelectedMode(), expected);
    EXPECT_EQ(images.FlaggedMode(), expected);
  }
}

TEST_F(ModeImagesTest, ModeNumbersOutsideOneToFiveAreRejected) {
  for (int mode : {-1, 0, 6}) {
    EXPECT_THROW(images.StoreLoadedImage(mode), std::out_of_range) << mode;
    EXPECT_THROW(images.TakeStoredImage(mode), std::out_of_range) << mode;
    EXPECT_THROW(images.SaveWorkingImage(mode), std::out_of_range) << mode;
  }
  EXPECT_THROW(images.SelectMode(6), std::out_of_range);
  EXPECT_THROW(images.SelectMode(-1), std::out_of_range);
}

} // namespace
} // namespace vorlix
