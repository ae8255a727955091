#include <QCoreApplication>
#include <gtest/gtest.h>

// The stores use timers and signals: they need an application object with an event loop.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
