#pragma once

#include <string>

namespace vorlix {

// A shared library loaded by its file name at run time, and its entry points looked up by name.
class DynamicLibrary {
public:
  virtual ~DynamicLibrary() = default;

  // Loads the library `fileName` (a bare file name, never a path); false when it cannot be found or
  // loaded. Loading again while loaded is the caller's mistake and fails.
  virtual bool Load(const std::string& fileName) = 0;
  // The entry point's address, or nullptr when the loaded library has none of that name.
  virtual void* Symbol(const std::string& name) = 0;
  // Lets go of the library; nothing happens when none is loaded.
  virtual void Unload() = 0;
};

} // namespace vorlix
