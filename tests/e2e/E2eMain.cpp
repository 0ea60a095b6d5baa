// The end-to-end tests' main: an X server of their own first, then one GUI
// application on it (the tests look at the screen through it), then the tests.
#include "DesktopDriver.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <optional>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    std::optional<tarvik::e2e::DesktopSession> session;
    try {
        session.emplace();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
