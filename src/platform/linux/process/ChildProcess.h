#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vorlix {

// A program run as a child of this one: fixed arguments and no shell, its input empty, its output
// and errors either captured (the first few kilobytes, for a message) or left on ours (a log).
// Every wait is bounded; a child still running when this object goes is stopped, and one whose
// parent is killed outright is sent TERM by the kernel (when the thread that started it ends, so
// start long-lived children from a thread that lasts).
class ChildProcess {
public:
  static constexpr std::size_t kKeptOutput = 4096;

  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `argv` (argv[0] looked up on PATH unless it holds a '/') with our environment and
  // `environment` ("NAME=value") over it; false, with Error() telling why, when it could not be
  // started. Only one child at a time.
  bool Start(const std::vector<std::string>& argv, bool captureOutput,
             const std::vector<std::string>& environment = {});
  // Waits at most `timeout` for the child to end; true when it has (ExitStatus() tells how).
  bool WaitFor(std::chrono::milliseconds timeout);
  // Asks the child to end (TERM), waits at most `grace`, then kills it. Nothing without a child.
  void Stop(std::chrono::milliseconds grace);
  // Whether a child was started and has not ended yet.
  bool Running();

  // The exit status, or 128 plus the signal that ended it.
  int ExitStatus() const { return status_; }
  // The captured output and errors, cut at kKeptOutput bytes.
  const std::string& Output() const { return output_; }
  const std::string& Error() const { return error_; }

private:
  // Reads what the child wrote, waiting at most `milliseconds` for it.
  void Drain(int milliseconds);
  // Takes the child's end if it has ended; true then.
  bool Reap();
  void CloseOutput();

  pid_t pid_ = -1;
  int outputFd_ = -1;
  int status_ = -1;
  std::string output_;
  std::string error_;
};

} // namespace vorlix
