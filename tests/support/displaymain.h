#pragma once

// The main function of a test whose windows run on an X server of the test's own, as the
// program runs on a desktop: what lives in the server (the lock keys) and what the
// platform gives the desktop (the keys of its standard commands) are a desktop's. Without
// an X server the test runs on the platform it was given.

#include "testsupport.h"

#include <QApplication>
#include <QtTest>

namespace testsupport {

template <class Test>
int runOnVirtualDisplay(int argc, char **argv)
{
    const VirtualDisplay display;
    if (display.isValid()) {
        qputenv("DISPLAY", display.name().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace testsupport
