#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vorlix {

// The base names of the executables this user runs now, sorted, each once: what a rule by running
// program matches, and what the window offers to pick from. Processes whose executable cannot be
// read (other users', kernel threads, ended meanwhile) are left out.
std::vector<std::string> RunningProgramNames(const std::filesystem::path& proc = "/proc");

// The base name of process `pid`'s executable, as RunningProgramNames gives it; empty when there
// is no such process or its executable cannot be read.
std::string ProgramNameOf(long pid, const std::filesystem::path& proc = "/proc");

} // namespace vorlix
