#include "config/ButtonCaptions.h"

#include "config/IniFile.h"

#include <cstddef>

namespace vorlix {

std::optional<ButtonCaptions> ReadButtonCaptions(const IniFile& file, std::string_view section) {
  if (!file.Existed() || file.Unreadable()) return std::nullopt;
  ButtonCaptions captions;
  for (std::size_t i = 0; i < kButtonLabels.size(); ++i)
    captions[i] = file.ReadString(section, kButtonLabels[i], "");
  return captions;
}

} // namespace vorlix
