#include <QApplication>
#include <gtest/gtest.h>

// The drawing pane in real windows: on the X display when there is one (xvfb-run), where Qt
// Quick 3D draws with OpenGL; without one, offscreen, where nothing 3D is drawn and the tests
// that look at the picture are skipped.
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
