// Runs one focus source in a GLib main loop and prints each report as a line "names: a,b,c",
// until TERM or INT, then ends the source as the follower does.
//   focus_probe x11|kwin|programs|session
#include "platform/linux/focus/FocusSources.h"
#include "platform/linux/focus/KWinScriptSource.h"
#include "platform/linux/focus/RunningProgramsSource.h"
#include "platform/linux/focus/X11ActiveWindowSource.h"

#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

using namespace vorlix;

namespace {

void Print(const std::vector<std::string>& names) {
  std::string line = "names:";
  for (std::size_t i = 0; i < names.size(); ++i) line += (i == 0 ? " " : ",") + names[i];
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

gboolean Quit(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_CONTINUE;
}

} // namespace

int main(int argc, char** argv) {
  const std::string kind = argc == 2 ? argv[1] : "";
  std::unique_ptr<FocusSource> source;
  if (kind == "x11") source = std::make_unique<X11ActiveWindowSource>();
  if (kind == "kwin") source = std::make_unique<KWinScriptSource>();
  if (kind == "programs") source = std::make_unique<RunningProgramsSource>();
  if (kind == "session")
    source = StartFocusSource(Session::Current("offscreen"), Print,
                              [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  if (!source) {
    std::fprintf(stderr, "usage: focus_probe x11|kwin|programs|session\n");
    return 2;
  }
  std::string error;
  if (kind != "session" && !source->Start(Print, error)) {
    std::printf("error: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(stderr, "following %s\n", std::string(DescribeFocusKind(source->Kind())).c_str());
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_unix_signal_add(SIGTERM, Quit, loop);
  g_unix_signal_add(SIGINT, Quit, loop);
  g_main_loop_run(loop);
  source.reset();
  g_main_loop_unref(loop);
  return 0;
}
