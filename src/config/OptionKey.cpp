#include "config/OptionKey.h"

#include <utility>

namespace vorlix {

SettingKey OptionKey(std::string_view key, OptionGroup& group, std::function<void(int index)> click,
                     std::function<void()> cleared) {
  return SettingKey{key,
                    [key, &group](IniFile& file, std::string_view section) {
                      const int selected = group.Selected();
                      if (selected >= 0) file.WriteInteger(section, key, selected);
                    },
                    [key, &group, click = std::move(click),
                     cleared = std::move(cleared)](const IniFile& file, std::string_view section) {
                      const int index = file.ReadInteger(section, key, 0);
                      if (index >= 0 && index < group.Count()) {
                        group.Select(index);
                        click(index);
                        return;
                      }
                      group.Clear();
                      if (cleared) cleared();
                    }};
}

} // namespace vorlix
