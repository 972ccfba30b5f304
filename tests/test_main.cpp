// Shared main of the test programs: a QApplication (offscreen unless a platform is set)
// so that widget and painting tests can run without a display. The tests' own SystemData
// (never the program's, which holds the user's settings) is also the one of every program
// they start.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("TQ_SYSTEM_DATA", TQ_SYSTEMDATA_DIR);
  ::testing::InitGoogleTest(&argc, argv);
  // As the program: whole scale factors only, so a 144-dpi screen reaches the widgets.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
