#include "form/ControlTable.h"

#include <stdexcept>
#include <utility>

namespace vorlix {

void ControlTable::Add(ControlState state) {
  if (Has(state.name)) throw std::logic_error("control added twice: " + state.name);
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

template <typename T> void ControlTable::Change(std::string_view name, T ControlState::*field, T value) {
  ControlState& control = At(name);
  if (control.*field == value) return;
  control.*field = std::move(value);
  const std::size_t i = index_.find(name)->second;
  if (isChanged_[i]) return;
  isChanged_[i] = true;
  changed_.push_back(control.name);
  if (changed_.size() == 1 && onChanged) onChanged();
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
void ControlTable::SetCaption(std::string_view name, std::string_view caption) {
  Change(name, &ControlState::caption, std::string(caption));
}
void ControlTable::SetPicture(std::string_view name, std::string_view picture) {
  Change(name, &ControlState::picture, std::string(picture));
}
void ControlTable::SetLeft(std::string_view name, int left) { Change(name, &ControlState::left, left); }
void ControlTable::SetPosition(std::string_view name, int position) {
  Change(name, &ControlState::position, position);
}

std::vector<std::string> ControlTable::TakeChanged() {
  std::vector<std::string> taken;
  taken.swap(changed_);
  for (const auto& name : taken) isChanged_[index_.find(name)->second] = false;
  return taken;
}

} // namespace vorlix
