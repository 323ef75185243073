// Opening files with the desktop's opener, and waiting for processes.
#include "process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <spawn.h>
#include <unistd.h>

extern char **environ;

namespace {

// A child of this test running a shell command; its pid.
pid_t spawnShell(const char *command)
{
    // Zero is also what the function returns when the spawn fails, and callers treat it as that
    // failure.
    pid_t pid = 0;
    // posix_spawn takes argv as char*, so the fixed words are writable arrays and the command is
    // copied into a std::string whose data() is writable.
    char sh[] = "/bin/sh", c[] = "-c";
    std::string cmd(command);
    char *argv[] = {sh, c, cmd.data(), nullptr};
    // No file actions and no attributes are given, so the shell inherits this test's working
    // folder and descriptors, and it gets the current environment.
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0)
        return 0;
    return pid;
}

}  // namespace

class TestProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void desktopOpenerFailures_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("result");
        QTest::newRow("missing file") << "missing.pdf" << int(process::FileNotFound);
        QTest::newRow("missing folder") << "no folder/missing.pdf" << int(process::PathNotFound);
        // An empty relative name is passed as a null QString rather than as the temporary folder's
        // own path.
        QTest::newRow("no name at all") << "" << int(process::FileNotFound);
    }
    void desktopOpenerFailures()
    {
        QFETCH(QString, relative);
        QFETCH(int, result);
        // The folder is created empty, so neither the file nor the subfolder in the rows exists.
        QTemporaryDir dir;
        const QString file = relative.isEmpty() ? QString() : dir.filePath(relative);
        QCOMPARE(process::ShellExecute(file, QString(), QStringLiteral("/")), result);
    }

    // Without a desktop to open documents with (this test has no GUI), a document has no
    // application, whether or not it carries the execute bit.
    void documentWithoutApplication_data()
    {
        QTest::addColumn<bool>("executeBit");
        QTest::newRow("plain") << false;
        QTest::newRow("with the execute bit") << true;
    }
    void documentWithoutApplication()
    {
        QFETCH(bool, executeBit);
        QTemporaryDir dir;
        // The name has a letter outside ASCII, so the path must be passed through with its
        // encoding intact.
        const QString file = dir.filePath(QStringLiteral("plán.pdf"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 not really\n");
        f.close();
        if (executeBit)
            QVERIFY(QFile::setPermissions(file, f.permissions() | QFile::ExeOwner));
        QCOMPARE(process::ShellExecute(file, QString(), QStringLiteral("/")), int(process::NoAssociation));
    }

    void noPermission()
    {
        if (geteuid() == 0)
            QSKIP("the superuser reads every file");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("secret.txt"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // No permission bits at all, so the owner can neither read nor write the file.
        QVERIFY(QFile::setPermissions(file, {}));
        QCOMPARE(process::ShellExecute(file, QString(), QStringLiteral("/")), int(process::AccessDenied));
    }

    // A program started on purpose starts with its parameters, in the folder given, and is
    // not waited for. Parameters part at blanks and tabs alone: no-break spaces join one.
    void startsAProgram_data()
    {
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("received");
        QTest::newRow("quoted") << QStringLiteral("\"a b\" c") << QStringLiteral("a b|c");
        // The parameters split only at the ASCII blank before r, so each no-break space stays
        // inside the first parameter.
        QTest::newRow("no-break spaces") << QStringLiteral("/p/\u00A0/q/\u00A0 r") << QStringLiteral("/p/\u00A0/q/\u00A0|r");
        // oneParameter must wrap the string so that it arrives whole as $1, with its blanks, tab,
        // quotes and empty quotes, leaving $2 empty, hence the trailing bar.
        QTest::newRow("one parameter") << process::oneParameter(QStringLiteral("/a  b/\u00A0\"q\" \"\"/\tc"))
                                       << QStringLiteral("/a  b/\u00A0\"q\" \"\"/\tc|");
    }

    void startsAProgram()
    {
        QFETCH(QString, parameters);
        QFETCH(QString, received);
        QTemporaryDir dir;
        // The blank in the script's name checks that the program path is not split like the
        // parameters.
        const QString script = dir.filePath(QStringLiteral("run me.sh"));
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The script writes out.txt beside itself, using dirname of $0, and puts its first two
        // parameters and its working folder there, separated by bars.
        f.write("#!/bin/sh\nsleep 0.2\necho \"$1|$2|$(pwd)\" > \"$(dirname \"$0\")/out.txt\"\n");
        f.close();
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QElapsedTimer timer;
        timer.start();
        const int result = process::StartProgram(script, parameters, dir.path());
        // The check treats any result above 32 as success.
        QVERIFY(result > 32);
        // The script sleeps 0.2 s before writing, so returning in under 200 ms shows StartProgram
        // did not wait for it.
        QVERIFY(timer.elapsed() < 200);
        const QString out = dir.filePath(QStringLiteral("out.txt"));
        // The redirect creates out.txt before echo fills it, so the wait is for a non-empty file
        // and not only for one that exists.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out) && QFileInfo(out).size() > 0, 5000);
        QFile o(out);
        QVERIFY(o.open(QIODevice::ReadOnly));
        // The folder is compared in its canonical form, so a temporary folder reached through a
        // symbolic link still matches.
        QCOMPARE(QString::fromUtf8(o.readAll()).trimmed(), received + QLatin1Char('|') + QDir(dir.path()).canonicalPath());
    }

    void replacedOpener()
    {
        QStringList calls;
        // The lambda captures calls by reference, so the previous opener is put back before calls
        // leaves scope.
        auto previous = process::setOpener([&](const QString &file, const QString &parameters, const QString &directory) {
            calls << file + QLatin1Char('|') + parameters + QLatin1Char('|') + directory;
            return int(process::NoAssociation);
        });
        // The value 31 returned here is exactly what the replacement opener gave as NoAssociation,
        // so its result is passed through unchanged.
        QCOMPARE(process::ShellExecute(QStringLiteral("a.xyz"), QStringLiteral("p"), QStringLiteral("/")), 31);
        QCOMPARE(calls, QStringList{"a.xyz|p|/"});
        // Putting the previous opener back hands ours back as well, which must be non-empty.
        auto ours = process::setOpener(previous);
        QVERIFY(ours);
        // An empty opener is the desktop's.
        process::setOpener({});
        // The desktop's opener gives 3 for a file in a folder that does not exist, the same case
        // for which desktopOpenerFailures expects PathNotFound.
        QCOMPARE(process::ShellExecute(QStringLiteral("/no/such/folder/a.pdf"), QString(), QStringLiteral("/")), 3);
        process::setOpener(previous);
    }

    void exitCodes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("block");
        QTest::addColumn<int>("code");
        QTest::newRow("blocking") << "exit 7" << true << 7;
        QTest::newRow("responsive") << "exit 7" << false << 7;
        QTest::newRow("responsive, still running") << "sleep 0.3; exit 3" << false << 3;
        QTest::newRow("blocking, still running") << "sleep 0.3; exit 0" << true << 0;
        // The shell kills itself with signal 9, and the expected code is 128 plus the signal
        // number.
        QTest::newRow("ended by a signal") << "kill -9 $$" << true << 128 + 9;
    }
    void exitCodes()
    {
        QFETCH(QString, command);
        QFETCH(bool, block);
        QFETCH(int, code);
        const pid_t pid = spawnShell(command.toUtf8().constData());
        QVERIFY(pid > 0);
        int ticks = 0;
        QTimer tick;
        // The timer counts every 20 ms only while Qt events are processed, so about 15 ticks pass
        // during a 0.3 s sleep if the wait runs the event loop, and none if it blocks.
        connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
        tick.start(20);
        QCOMPARE(process::WaitForProcess(pid, block), code);
        // Window events run while the responsive form waits, and only then.
        if (command.startsWith(QLatin1String("sleep")))
            QCOMPARE(ticks > 3, !block);
    }

    // Another's process leaves no exit code to read, but its end is still waited for.
    void notAChild_data()
    {
        QTest::addColumn<bool>("block");
        QTest::newRow("blocking") << true;
        QTest::newRow("responsive") << false;
    }
    void notAChild()
    {
        QFETCH(bool, block);
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("pid"));
        // The shell starts sleep in the background, writes that process's pid to the file and
        // exits at once, so the sleep is this test's grandchild and not its child.
        const pid_t shell = spawnShell(qPrintable(QStringLiteral("sleep 0.4 & echo $! > '%1'").arg(pidFile)));
        // The blocking wait for the shell ensures the pid file has been written before it is read.
        QCOMPARE(process::WaitForProcess(shell, true), 0);
        QFile f(pidFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const qint64 grandchild = f.readAll().trimmed().toLongLong();
        QVERIFY(grandchild > 0);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(process::WaitForProcess(grandchild, block), 0);
        // Well over 150 ms passing shows the wait lasted until the grandchild's 0.4 s sleep ended
        // instead of returning at once; the message shows the time actually measured.
        QVERIFY2(timer.elapsed() > 150, qPrintable(QString::number(timer.elapsed())));
    }

    void noSuchProcess()
    {
        // Zero and negative pids both give 0, in the blocking form and in the responsive form.
        QCOMPARE(process::WaitForProcess(0, true), 0);
        QCOMPARE(process::WaitForProcess(-5, false), 0);
    }
};

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
