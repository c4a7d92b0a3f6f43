#include "platform/linux/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vorlix {

namespace {

// Closes the spawn's leftovers however Start ends.
struct SpawnParts {
  posix_spawn_file_actions_t actions{};
  bool actionsMade = false;
  int pipe[2] = {-1, -1};
  ~SpawnParts() {
    if (actionsMade) posix_spawn_file_actions_destroy(&actions);
    for (int fd : pipe)
      if (fd >= 0) ::close(fd);
  }
};

// Waits no longer than this per poll, so the child's end is seen soon even when it writes nothing.
constexpr int kPollSliceMs = 20;

} // namespace

ChildProcess::~ChildProcess() { Stop(std::chrono::milliseconds(500)); }

bool ChildProcess::Start(const std::vector<std::string>& argv, bool captureOutput) {
  error_.clear();
  output_.clear();
  status_ = -1;
  if (pid_ > 0 || argv.empty()) {
    error_ = argv.empty() ? "no program to run" : "a program runs already";
    return false;
  }
  SpawnParts parts;
  if (posix_spawn_file_actions_init(&parts.actions) != 0) {
    error_ = std::strerror(errno);
    return false;
  }
  parts.actionsMade = true;
  posix_spawn_file_actions_addopen(&parts.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (captureOutput) {
    if (::pipe2(parts.pipe, O_CLOEXEC) != 0) {
      error_ = std::strerror(errno);
      return false;
    }
    posix_spawn_file_actions_adddup2(&parts.actions, parts.pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&parts.actions, parts.pipe[1], STDERR_FILENO);
  }
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  // glibc reports a program that cannot be executed here, not as a child that ends at once.
  const int failed = posix_spawnp(&pid, args[0], &parts.actions, nullptr, args.data(), environ);
  if (failed != 0) {
    error_ = argv[0] + ": " + std::strerror(failed);
    return false;
  }
  pid_ = pid;
  if (captureOutput) {
    outputFd_ = parts.pipe[0];
    parts.pipe[0] = -1;
    ::fcntl(outputFd_, F_SETFL, ::fcntl(outputFd_, F_GETFL) | O_NONBLOCK);
  }
  return true;
}

void ChildProcess::Drain(int milliseconds) {
  if (outputFd_ < 0) {
    if (milliseconds > 0) ::poll(nullptr, 0, milliseconds);
    return;
  }
  pollfd wait{outputFd_, POLLIN, 0};
  if (::poll(&wait, 1, milliseconds) <= 0) return;
  char buffer[1024];
  for (;;) {
    const ssize_t got = ::read(outputFd_, buffer, sizeof buffer);
    if (got > 0) {
      const std::size_t room = kKeptOutput - std::min(kKeptOutput, output_.size());
      output_.append(buffer, std::min(room, static_cast<std::size_t>(got)));
      continue;
    }
    // The child's end closed the pipe: nothing more to wait for from it.
    if (got == 0) CloseOutput();
    return;
  }
}

void ChildProcess::CloseOutput() {
  if (outputFd_ >= 0) ::close(outputFd_);
  outputFd_ = -1;
}

bool ChildProcess::Reap() {
  if (pid_ <= 0) return true;
  int status = 0;
  const pid_t done = ::waitpid(pid_, &status, WNOHANG);
  if (done == 0) return false;
  // A child reaped elsewhere (done < 0) has ended all the same.
  status_ = done < 0              ? -1
            : WIFEXITED(status)   ? WEXITSTATUS(status)
            : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                  : -1;
  pid_ = -1;
  Drain(0);
  CloseOutput();
  return true;
}

bool ChildProcess::WaitFor(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (Reap()) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    if (left <= 0) return false;
    Drain(static_cast<int>(std::min<long long>(left, kPollSliceMs)));
  }
}

bool ChildProcess::Running() { return !Reap(); }

void ChildProcess::Stop(std::chrono::milliseconds grace) {
  if (!Running()) return;
  ::kill(pid_, SIGTERM);
  if (WaitFor(grace)) return;
  ::kill(pid_, SIGKILL);
  // Killed: it ends at once, and the wait only takes its status.
  WaitFor(std::chrono::milliseconds(1000));
}

} // namespace vorlix
