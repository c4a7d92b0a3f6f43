#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::skingen {

// How a picture is drawn; one painting routine per style.
enum class SkinStyle {
  Window,   // full window background, its outline is the window's shape
  KeysPage, // page backgrounds, each with its own faint motif
  MacroPage,
  DpiPage,
  LedPage,
  SystemPage,
  TabUnderline,    // bar under a page tab caption
  ModeTile,        // one mode of the mode bar
  Button,          // plain command button behind a caption label
  RecordButton,    // Start/Stop of recording
  DelayUpButton,   // lengthen a delay
  DelayDownButton, // shorten a delay
  ReportButton,    // report-rate choice
  OptionDot,       // state marker beside an LED page option
  Menu,            // function menu panels, one row per entry
  Dialog,          // small dialog background
  MacroIcons,      // 24 x 24 icons of the macro content list: delay, key down, key up
  WaitFrame,       // one frame of the busy window's animation
};

enum class SkinState { Normal, Hover, Selected };

// Which files a row of the catalogue stands for.
enum class SkinVariants {
  Single,     // name.png
  ThreeState, // name_1 normal, name_2 hover, name_3 selected
  TwoState,   // name_1 normal, name_2 selected
  WaitFrames, // name_01 .. name_12
};

struct SkinPicture {
  std::string_view name;
  int width;
  int height;
  SkinStyle style;
  SkinVariants variants;
  int rows;       // function menu panels: number of rows
  int sliderLeft; // function menu panels: left of the row slider drawn over the picture
};

// One file to write: a row of the catalogue in one state or frame.
struct SkinFile {
  std::string name; // without extension
  int width;
  int height;
  SkinStyle style;
  SkinState state;
  int frame; // 0-based frame of an animation
  int rows;
  int sliderLeft;
};

inline constexpr int kWaitFrameCount = 12;

std::span<const SkinPicture> SkinPictures();

// Every file the catalogue stands for, in catalogue order.
std::vector<SkinFile> ExpandSkinFiles(std::span<const SkinPicture> pictures);

} // namespace vorlix::skingen
