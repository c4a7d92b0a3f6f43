#include "form/ControlTable.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vorlix {

namespace {

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Sorted lists order their items as text without regard to ASCII case, as list boxes do.
bool LessIgnoringCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Fold(x) < Fold(y); });
}

int ValidIndexOrNone(int index, std::size_t count) {
  return index >= 0 && static_cast<std::size_t>(index) < count ? index : -1;
}

} // namespace

void ControlTable::Add(ControlState state) {
  if (Has(state.name)) {
    problems_.push_back("control added twice: " + state.name);
    return;
  }
  index_.emplace(state.name, controls_.size());
  controls_.push_back(std::move(state));
  isChanged_.push_back(false);
}

bool ControlTable::Has(std::string_view name) const { return index_.find(name) != index_.end(); }

const ControlState& ControlTable::operator[](std::string_view name) const {
  const auto it = index_.find(name);
  if (it == index_.end()) throw std::out_of_range("no control named " + std::string(name));
  return controls_[it->second];
}

ControlState& ControlTable::At(std::string_view name) {
  return const_cast<ControlState&>(std::as_const(*this)[name]);
}

void ControlTable::MarkChanged(std::string_view name) {
  const std::size_t i = index_.find(name)->second;
  if (isChanged_[i]) return;
  isChanged_[i] = true;
  changed_.push_back(controls_[i].name);
  if (changed_.size() == 1 && onChanged) onChanged();
}

template <typename T> void ControlTable::Change(std::string_view name, T ControlState::*field, T value) {
  ControlState& control = At(name);
  if (control.*field == value) return;
  control.*field = std::move(value);
  MarkChanged(name);
}

void ControlTable::SetVisible(std::string_view name, bool visible) {
  Change(name, &ControlState::visible, visible);
}
void ControlTable::SetEnabled(std::string_view name, bool enabled) {
  Change(name, &ControlState::enabled, enabled);
}
void ControlTable::SetTransparent(std::string_view name, bool transparent) {
  Change(name, &ControlState::transparent, transparent);
}
void ControlTable::SetChecked(std::string_view name, bool checked) {
  Change(name, &ControlState::checked, checked);
}
void ControlTable::SetCaption(std::string_view name, std::string_view caption) {
  const ControlState& control = (*this)[name];
  std::string text(caption);
  if (control.kind == ControlKind::kEdit && control.maxLength > 0) {
    // The limit counts characters, as the edit the user types into does; a character of several
    // UTF-8 bytes is kept whole or left out whole.
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
      if (++characters > control.maxLength) {
        text.resize(i);
        break;
      }
    }
  }
  Change(name, &ControlState::caption, std::move(text));
}
void ControlTable::SetPicture(std::string_view name, std::string_view picture) {
  Change(name, &ControlState::picture, std::string(picture));
}
void ControlTable::SetFontColour(std::string_view name, Colour colour) {
  Change(name, &ControlState::fontColour, std::optional<Colour>(colour));
}
void ControlTable::SetFillColour(std::string_view name, Colour colour) {
  Change(name, &ControlState::fillColour, std::optional<Colour>(colour));
}
void ControlTable::SetLeft(std::string_view name, int left) { Change(name, &ControlState::left, left); }
void ControlTable::SetTop(std::string_view name, int top) { Change(name, &ControlState::top, top); }

void ControlTable::SetRange(std::string_view name, int minimum, int maximum) {
  Change(name, &ControlState::minimum, minimum);
  Change(name, &ControlState::maximum, std::max(minimum, maximum));
  SetPosition(name, (*this)[name].position);
}

void ControlTable::SetPosition(std::string_view name, int position) {
  const ControlState& control = (*this)[name];
  Change(name, &ControlState::position, std::clamp(position, control.minimum, control.maximum));
}

int ControlTable::AddItem(std::string_view name, std::string_view item, int icon) {
  ControlState& control = At(name);
  auto at = control.items.end();
  if (control.sorted)
    at = std::upper_bound(control.items.begin(), control.items.end(), item,
                          [](std::string_view a, const std::string& b) { return LessIgnoringCase(a, b); });
  const auto index = at - control.items.begin();
  control.items.insert(at, std::string(item));
  if (!control.icons.empty() || icon != 0) {
    control.icons.resize(control.items.size() - 1, 0);
    control.icons.insert(control.icons.begin() + index, icon);
  }
  if (control.itemIndex >= index) ++control.itemIndex;
  MarkChanged(name);
  return static_cast<int>(index);
}

void ControlTable::DeleteItem(std::string_view name, int index) {
  ControlState& control = At(name);
  if (ValidIndexOrNone(index, control.items.size()) < 0) return;
  control.items.erase(control.items.begin() + index);
  if (static_cast<std::size_t>(index) < control.icons.size())
    control.icons.erase(control.icons.begin() + index);
  if (control.itemIndex == index)
    control.itemIndex = -1;
  else if (control.itemIndex > index)
    --control.itemIndex;
  control.topIndex = std::min(control.topIndex, std::max(0, static_cast<int>(control.items.size()) - 1));
  MarkChanged(name);
}

void ControlTable::ClearItems(std::string_view name) { SetItems(name, {}); }

void ControlTable::SetItems(std::string_view name, std::vector<std::string> items, std::vector<int> icons) {
  ControlState& control = At(name);
  if (control.sorted)
    std::stable_sort(items.begin(), items.end(),
                     [](const std::string& a, const std::string& b) { return LessIgnoringCase(a, b); });
  if (control.items == items && control.icons == icons && control.itemIndex == -1 && control.topIndex == 0)
    return;
  control.items = std::move(items);
  control.icons = std::move(icons);
  control.itemIndex = -1;
  control.topIndex = 0;
  MarkChanged(name);
}

void ControlTable::SetItemIndex(std::string_view name, int index) {
  Change(name, &ControlState::itemIndex, ValidIndexOrNone(index, (*this)[name].items.size()));
}

void ControlTable::SetTopIndex(std::string_view name, int index) {
  const auto count = static_cast<int>((*this)[name].items.size());
  Change(name, &ControlState::topIndex, std::clamp(index, 0, std::max(0, count - 1)));
}

std::vector<std::string> ControlTable::TakeChanged() {
  std::vector<std::string> taken;
  taken.swap(changed_);
  for (const auto& name : taken) isChanged_[index_.find(name)->second] = false;
  return taken;
}

} // namespace vorlix
