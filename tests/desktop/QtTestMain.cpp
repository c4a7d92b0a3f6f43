#include <QCoreApplication>

#include <gtest/gtest.h>

// Tests that use QtDBus or a JavaScript engine need the application object first.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
