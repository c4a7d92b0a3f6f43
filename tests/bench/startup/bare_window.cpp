// The yardstick for the program's start-up: a bare Qt Widgets window of the main window's size,
// which prints the moment of its first paint as the program does under VORLIX_REPORT_SHOWN.
// Usage: bare_window [width height]

#include <QApplication>
#include <QPaintEvent>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class BareWindow : public QWidget {
protected:
  void paintEvent(QPaintEvent*) override {
    if (reported_) return;
    reported_ = true;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(stderr, "vorlix: shown %lld\n",
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
    std::fflush(stderr);
  }

private:
  bool reported_ = false;
};

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The main window's size (its base picture) unless told otherwise.
  int width = 905;
  int height = 633;
  if (argc == 3) {
    width = std::atoi(argv[1]);
    height = std::atoi(argv[2]);
  }
  BareWindow window;
  window.resize(width, height);
  window.show();
  return app.exec();
}
