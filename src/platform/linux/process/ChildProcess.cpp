#include "platform/linux/process/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <cstdlib>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vorlix {

namespace {

// Waits no longer than this per poll, so the child's end is seen soon even when it writes nothing.
constexpr int kPollSliceMs = 20;

// Closes the start's leftovers however Start ends.
struct Pipe {
  int fd[2] = {-1, -1};
  ~Pipe() { CloseBoth(); }
  void CloseBoth() {
    for (int& end : fd) {
      if (end >= 0) ::close(end);
      end = -1;
    }
  }
};

// `name` as execvp would find it, looked up here because the child may only make calls that are
// safe after a fork; empty when no such program can be run.
std::string ProgramPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr && path[0] != '\0' ? path : "/usr/local/bin:/usr/bin:/bin";
  for (;;) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    // An empty entry is the working folder, as for the shell.
    const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return {};
    folders.remove_prefix(colon + 1);
  }
}

// Ours with `added` ("NAME=value") over it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& added) {
  std::vector<std::string> result(added);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view line(*entry);
    const std::string_view name = line.substr(0, line.find('='));
    const bool replaced = std::any_of(added.begin(), added.end(), [name](const std::string& mine) {
      return mine.size() > name.size() && mine.compare(0, name.size(), name) == 0 && mine[name.size()] == '=';
    });
    if (!replaced) result.emplace_back(line);
  }
  return result;
}

std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (const std::string& text : strings) result.push_back(const_cast<char*>(text.c_str()));
  result.push_back(nullptr);
  return result;
}

// The child between fork and exec: only calls that are safe there. The parent's death ends it, so
// a window killed outright leaves no follower behind; a parent that died before the request took
// hold is seen by its pid, as the orphan has been handed to another.
[[noreturn]] void RunChild(pid_t parent, int outputFd, int reportFd, const char* program, char* const* args,
                           char* const* environment) {
  if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent) ::_exit(127);
  const int input = ::open("/dev/null", O_RDONLY);
  if (input < 0 || ::dup2(input, STDIN_FILENO) < 0) ::_exit(127);
  if (outputFd >= 0 && (::dup2(outputFd, STDOUT_FILENO) < 0 || ::dup2(outputFd, STDERR_FILENO) < 0))
    ::_exit(127);
  ::execve(program, args, environment);
  // Why the program could not be run, for the parent's Error().
  const int error = errno;
  [[maybe_unused]] const ssize_t told = ::write(reportFd, &error, sizeof error);
  ::_exit(127);
}

} // namespace

ChildProcess::~ChildProcess() { Stop(std::chrono::milliseconds(500)); }

bool ChildProcess::Start(const std::vector<std::string>& argv, bool captureOutput,
                         const std::vector<std::string>& environment) {
  error_.clear();
  output_.clear();
  status_ = -1;
  if (pid_ > 0 || argv.empty()) {
    error_ = argv.empty() ? "no program to run" : "a program runs already";
    return false;
  }
  const std::string program = ProgramPath(argv[0]);
  if (program.empty()) {
    error_ = argv[0] + ": " + std::strerror(ENOENT);
    return false;
  }
  // Everything the child needs is made before the fork.
  const std::vector<std::string> variables = EnvironmentWith(environment);
  std::vector<char*> args = Pointers(argv);
  std::vector<char*> env = Pointers(variables);
  Pipe output;
  Pipe report; // closed by a successful exec, or carrying its errno
  if ((captureOutput && ::pipe2(output.fd, O_CLOEXEC) != 0) || ::pipe2(report.fd, O_CLOEXEC) != 0) {
    error_ = std::strerror(errno);
    return false;
  }
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    error_ = std::strerror(errno);
    return false;
  }
  if (pid == 0) RunChild(parent, output.fd[1], report.fd[1], program.c_str(), args.data(), env.data());
  ::close(report.fd[1]);
  report.fd[1] = -1;
  int execError = 0;
  ssize_t got = -1;
  do {
    got = ::read(report.fd[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof execError)) {
    // The program could not be run: the child has ended, and its end is taken here.
    ::waitpid(pid, nullptr, 0);
    error_ = argv[0] + ": " + std::strerror(execError);
    return false;
  }
  pid_ = pid;
  if (captureOutput) {
    outputFd_ = output.fd[0];
    output.fd[0] = -1;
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
