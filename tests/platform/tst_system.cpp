/*
 * Tests the platform layer in sys: conversion between twips and pixels at 15 twips to a pixel, the
 * replaceable beep and key-state hooks, synthetic key presses, and user name and path queries. The
 * key tests build a Form, a window with two line edits, and wait until it is active with the first
 * edit focused before sending keys, because the checks read what the focused edit received. Hook
 * tests put back the hook they replaced, so later tests see the default behaviour. QTEST_MAIN
 * gives the tests the QApplication that the widgets need.
 */
#include "system.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <limits>

class TstSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a twip count with the pixel count it rounds to, to the nearest pixel: 22/15
    // is 1.47 and gives 1, and 23/15 is 1.53 and gives 2. Negative values round the same way, so
    // -22 gives -1 and -23 gives -2.
    void twips_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("one pixel") << 15 << 1;
        QTest::newRow("rounds down") << 22 << 1;
        QTest::newRow("rounds up") << 23 << 2;
        QTest::newRow("form width") << 9600 << 640;
        QTest::newRow("odd size") << 1000 << 67;
        QTest::newRow("negative down") << -22 << -1;
        QTest::newRow("negative up") << -23 << -2;
    }

    void twips()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(sys::toPixels(twips), pixels);
        QCOMPARE(sys::toPixels(sys::toTwips(pixels)), pixels);
        // A round trip through pixels moves a value by at most half a pixel, 7 twips: 22 becomes 1
        // pixel and then 15 twips, which is off by 7.
        QVERIFY(qAbs(sys::toTwips(sys::toPixels(twips)) - twips) <= sys::TwipsPerPixel / 2);
        // The double overloads do not round: 22 twips is exactly 22/15 pixels, and half a pixel
        // adds exactly 7.5 twips.
        QCOMPARE(sys::toPixels(double(twips)), twips / 15.0);
        QCOMPARE(sys::toTwips(double(pixels) + 0.5), pixels * 15.0 + 7.5);
    }

    // Every int converts, both ways: a stored size of any value reaches the conversion.
    void twipsAtTheEndsOfInt_data()
    {
        // Dividing by 15 shrinks any int, so every row has a result: the least int, -2147483648,
        // is -143165576.53 pixels and rounds to -143165577, while the largest, 2147483647, is
        // 143165576.47 and rounds to 143165576.
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        constexpr int least = std::numeric_limits<int>::min(), most = std::numeric_limits<int>::max();
        QTest::newRow("least int") << least << -143165577;
        QTest::newRow("largest int") << most << 143165576;
        QTest::newRow("one above the least") << least + 1 << -143165576;
    }
    void twipsAtTheEndsOfInt()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(sys::toPixels(twips), pixels);
    }
    void pixelsAtTheEndsOfInt_data()
    {
        // Multiplying by 15 can leave the range of int, and such results stop at the nearest end
        // instead of wrapping: 143165576 * 15 = 2147483640 still fits, while 143165577 * 15 =
        // 2147483655 does not and gives the largest int.
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("twips");
        constexpr int least = std::numeric_limits<int>::min(), most = std::numeric_limits<int>::max();
        QTest::newRow("largest that fits") << 143165576 << 2147483640;
        QTest::newRow("least that fits") << -143165576 << -2147483640;
        QTest::newRow("one past the largest") << 143165577 << most;
        QTest::newRow("one past the least") << -143165578 << least;
        QTest::newRow("largest int") << most << most;
        QTest::newRow("least int") << least << least;
    }
    void pixelsAtTheEndsOfInt()
    {
        QFETCH(int, pixels);
        QFETCH(int, twips);
        QCOMPARE(sys::toTwips(pixels), twips);
    }

    void beepThroughHook()
    {
        // setBeepHook returns the hook it replaces. beepCount counts every Beep, whichever hook
        // hears it, so the count keeps growing after the hook is put back.
        QList<QPair<int, int>> heard;
        sys::resetBeepCount();
        auto previous = sys::setBeepHook([&](int f, int d) { heard.append({f, d}); });
        sys::Beep(440, 100);
        sys::Beep(880, 50);
        QCOMPARE(heard, (QList<QPair<int, int>>{{440, 100}, {880, 50}}));
        QCOMPARE(sys::beepCount(), 2);

        // Back to the previous hook: ours hears no more, the count goes on.
        auto ours = sys::setBeepHook(previous);
        QVERIFY(ours);
        sys::Beep(440, 10);   // the desktop bell, which must not need a sound device
        QCOMPARE(heard.size(), 2);
        QCOMPARE(sys::beepCount(), 3);

        // An empty hook means the default, never "no hook at all".
        sys::setBeepHook({});
        sys::Beep(1, 1);
        // This check passes only because the empty hook left a hook in place that is not empty,
        // namely the default.
        QVERIFY(sys::setBeepHook(previous));
        QCOMPARE(sys::beepCount(), 4);
        sys::resetBeepCount();
        QCOMPARE(sys::beepCount(), 0);
    }

    // The hook empties itself during its first call, so the second Beep already goes to the
    // default and the lambda runs once. A replacement made from inside a call takes effect from
    // the next Beep.
    void hookMayReplaceItself()
    {
        int calls = 0;
        auto previous = sys::setBeepHook([&](int, int) {
            ++calls;
            sys::setBeepHook({});
        });
        sys::Beep(1, 1);
        sys::Beep(1, 1);
        QCOMPARE(calls, 1);
        sys::setBeepHook(previous);
    }

    void keyStateHookAnswers()
    {
        // The hook answers with std::optional<bool>, and nullopt for keys it has no answer for.
        // isKeyDown reports such a key (Shift here) as not held, while keyToggled passes the
        // nullopt on (Insert here).
        sys::setKeyStateHook([](sys::Key k) -> std::optional<bool> {
            switch (k) {
            case sys::Key::Control: return true;
            case sys::Key::CapsLock: return true;
            case sys::Key::NumLock: return false;
            default: return std::nullopt;
            }
        });
        QVERIFY(sys::isKeyDown(sys::Key::Control));
        QVERIFY(!sys::isKeyDown(sys::Key::Shift));
        QCOMPARE(sys::keyToggled(sys::Key::CapsLock), std::optional<bool>(true));
        QCOMPARE(sys::keyToggled(sys::Key::NumLock), std::optional<bool>(false));
        QCOMPARE(sys::keyToggled(sys::Key::Insert), std::nullopt);

        // An empty hook brings back the platform's own answers.
        sys::setKeyStateHook({});
        // Nobody holds a key on the offscreen platform, and lock states are unknown.
        QVERIFY(!sys::isKeyDown(sys::Key::Control));
        QVERIFY(!sys::isKeyDown(sys::Key::CapsLock));
        QCOMPARE(sys::keyToggled(sys::Key::CapsLock), std::nullopt);
    }

    void sendKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << "xa";
        QTest::newRow("shifted") << int(Qt::Key_A) << int(Qt::ShiftModifier) << "xA";
        QTest::newRow("digit") << int(Qt::Key_5) << int(Qt::NoModifier) << "x5";
        // This row uses a key beyond ASCII and expects its character to be typed, as the letter
        // row does.
        QTest::newRow("czech") << int(0x10C) << int(Qt::NoModifier) << "xč";
        // Backspace removes the "x" set before the press, so the text ends up empty.
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << "";
        QTest::newRow("control letter is no text") << int(Qt::Key_A) << int(Qt::ControlModifier) << "x";
    }

    void sendKey()
    {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QString, text);
        Form form;
        QVERIFY(form.ready());
        // Each row starts from "x" with the cursor after it, so typed text is appended and
        // Backspace has something to delete.
        form.first->setText(QStringLiteral("x"));
        sys::sendKey(key, Qt::KeyboardModifiers(mods));
        QCOMPARE(form.first->text(), text);
        if (mods & Qt::ControlModifier)   // Ctrl+A selects instead of typing
            QCOMPARE(form.first->selectedText(), QStringLiteral("x"));
    }

    // What the program uses it for: Enter in an edit becomes Tab, to the next field.
    void tabMovesFocus()
    {
        Form form;
        QVERIFY(form.ready());
        sys::sendKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.second);
        sys::sendKey(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), form.first);
    }

    void sendKeyWithoutFocusIsHarmless()
    {
        // This runs after the Forms of earlier tests have been destroyed, so nothing holds focus.
        // The test passes if sendKey returns without a crash.
        QVERIFY(!QApplication::focusWidget());
        sys::sendKey(Qt::Key_A);
    }

    void userAndPaths()
    {
        QVERIFY(!sys::UserName().isEmpty());
        // UserName normally comes from the environment, and with USER and LOGNAME removed it must
        // still find a name. The variables are restored before the check, because a failed QVERIFY
        // returns at once and would leave them unset for the tests that follow.
        const QByteArray user = qgetenv("USER"), logname = qgetenv("LOGNAME");
        qunsetenv("USER");
        qunsetenv("LOGNAME");
        const QString fromPasswd = sys::UserName();
        qputenv("USER", user);
        qputenv("LOGNAME", logname);
        QVERIFY(!fromPasswd.isEmpty());

        // TempPath ends in exactly one slash, so a file name can be appended to it directly.
        QVERIFY(sys::TempPath().endsWith(QLatin1Char('/')));
        QVERIFY(!sys::TempPath().endsWith(QLatin1String("//")));
        QVERIFY(QDir(sys::TempPath()).exists());
        QVERIFY(!sys::OsName().isEmpty());
    }

private:
    // Two edits in an active window, the first one focused.
    struct Form
    {
        // The layout takes the window as its parent and addWidget reparents both edits into the
        // window. The window therefore owns them, and first and second are non-owning pointers
        // that stay valid as long as the Form lives.
        Form()
        {
            auto *layout = new QVBoxLayout(&window);
            first = new QLineEdit;
            second = new QLineEdit;
            layout->addWidget(first);
            layout->addWidget(second);
            window.show();
            // The window is activated before setFocus, and ready() waits for activation, because
            // focus only counts in the active window.
            window.activateWindow();
            first->setFocus();
        }
        bool ready()
        {
            // Callers check this before sending keys; if the window never becomes active, the test
            // fails here instead of at a later, misleading comparison.
            return QTest::qWaitForWindowActive(&window) && QApplication::focusWidget() == first;
        }
        QWidget window;
        QLineEdit *first = nullptr;
        QLineEdit *second = nullptr;
    };
};

QTEST_MAIN(TstSystem)
#include "tst_system.moc"
