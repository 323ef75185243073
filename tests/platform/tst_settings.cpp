/*
 * Tests the settings functions, which keep each application's values in an INI file at
 * Oskal/Oskal.ini under $XDG_CONFIG_HOME, or under $HOME/.config when that variable is unset. init
 * gives every case a fresh config folder, and the functions look the variable up again on each
 * call, so a case can move the folder in the middle. The cases check that sections and keys match
 * without regard to case while the stored spelling is kept, and that any string value survives a
 * round trip. They also check that each write reaches the file at once, that each read sees the
 * file as it is now, and that a failed write throws VbError.
 */
#include "settings.h"
#include "vberror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

// Every case runs against its own empty config folder, so no case sees another's keys.
class TstSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // emplace destroys the previous case's QTemporaryDir, which removes its folder, before it
        // creates the new empty one.
        m_home.emplace();
        QVERIFY(m_home->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home->path()));
    }

    void missingGivesDefault()
    {
        // Without a default, a missing key reads as an empty QString.
        QCOMPARE(GetSetting(App, Info, QStringLiteral("Nothing")), QString());
        QCOMPARE(GetSetting(App, Info, QStringLiteral("Nothing"), QStringLiteral("dflt")),
                 QStringLiteral("dflt"));
        SaveSetting(App, Info, QStringLiteral("Other"), QStringLiteral("1"));
        // A key saved in one section is not found under another section of the same application.
        QCOMPARE(GetSetting(App, QStringLiteral("ELSEWHERE"), QStringLiteral("Other"),
                            QStringLiteral("dflt")),
                 QStringLiteral("dflt"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("value");
        // Each row holds characters with meaning in INI text or in QSettings' own value syntax:
        // list commas, edge blanks, equals signs, semicolons, quotes, backslashes, the @Variant
        // prefix, a hash or a newline. Other rows hold text outside ASCII.
        QTest::newRow("empty") << QString();
        QTest::newRow("comma") << QStringLiteral("a,b");
        QTest::newRow("comma-space") << QStringLiteral("a, b,");
        QTest::newRow("equals") << QStringLiteral("x=y");
        QTest::newRow("leading blank") << QStringLiteral(" lead");
        QTest::newRow("trailing blank") << QStringLiteral("trail ");
        QTest::newRow("czech") << QStringLiteral("Příliš žluťoučký");
        QTest::newRow("chinese") << QStringLiteral("中文");
        QTest::newRow("semicolon") << QStringLiteral("a;b");
        QTest::newRow("quoted") << QStringLiteral("\"quoted\"");
        QTest::newRow("backslash") << QStringLiteral("C:\\Data\\x.mdb");
        QTest::newRow("at sign") << QStringLiteral("@Variant(x)");
        QTest::newRow("hash") << QStringLiteral("#1");
        QTest::newRow("newline") << QStringLiteral("one\ntwo");
    }

    void roundTrip()
    {
        QFETCH(QString, value);
        SaveSetting(App, Info, QStringLiteral("Value"), value);
        // An empty string is a stored value, not a missing one.
        const QString back = GetSetting(App, Info, QStringLiteral("Value"), QStringLiteral("dflt"));
        QCOMPARE(back, value);
    }

    void unicodeNames()
    {
        SaveSetting(App, QStringLiteral("Sekce čí"), QStringLiteral("Klíč 中"), QStringLiteral("v"));
        // Matching works without regard to case for letters outside ASCII as well, Č matching č
        // and Í matching í.
        QCOMPARE(GetSetting(App, QStringLiteral("SEKCE ČÍ"), QStringLiteral("klíč 中")),
                 QStringLiteral("v"));
    }

    void keyCaseInsensitive()
    {
        SaveSetting(App, Info, QStringLiteral("Sekce"), QStringLiteral("first"));
        QCOMPARE(GetSetting(App, Info, QStringLiteral("SEKCE")), QStringLiteral("first"));
        // The section name also matches without regard to case.
        QCOMPARE(GetSetting(App, QStringLiteral("info"), QStringLiteral("sekce")),
                 QStringLiteral("first"));

        // Writing under another spelling replaces the value rather than adding a twin.
        SaveSetting(App, QStringLiteral("Info"), QStringLiteral("SEKCE"), QStringLiteral("second"));
        QCOMPARE(GetSetting(App, Info, QStringLiteral("Sekce")), QStringLiteral("second"));
        // Deleting works with any spelling of the key too.
        DeleteSetting(App, Info, QStringLiteral("sEKCE"));
        QCOMPARE(GetSetting(App, Info, QStringLiteral("Sekce"), QStringLiteral("gone")),
                 QStringLiteral("gone"));
    }

    // Several keys at once keep the spellings stored, take every value, and reach the file.
    void severalAtOnce()
    {
        SaveSetting(App, Info, QStringLiteral("PrehledWindowTop"), QStringLiteral("1"));
        SaveSettings(App, QStringLiteral("info"),
                     {{QStringLiteral("prehledwindowtop"), QStringLiteral("10")}, {QStringLiteral("PrehledWindowLeft"), QStringLiteral("20")}});
        // The file is read directly, bypassing the settings functions, so the checks see what was
        // actually written.
        QSettings file(m_home->filePath(QStringLiteral("Oskal/Oskal.ini")), QSettings::IniFormat);
        // The key was written as prehledwindowtop into section info, but the file keeps the
        // spelling first stored, with the new value.
        QCOMPARE(file.value(QStringLiteral("INFO/PrehledWindowTop")).toString(), QStringLiteral("10"));
        QCOMPARE(file.value(QStringLiteral("INFO/PrehledWindowLeft")).toString(), QStringLiteral("20"));
        // Exactly one group and two keys show that neither the lowercase section nor the lowercase
        // key added a twin.
        QCOMPARE(file.childGroups(), QStringList{Info});
        file.beginGroup(Info);
        QCOMPARE(file.childKeys().size(), 2);
    }

    void deleteThenDefault()
    {
        SaveSetting(App, Info, QStringLiteral("Keep"), QStringLiteral("k"));
        SaveSetting(App, Info, QStringLiteral("Drop"), QStringLiteral("d"));
        DeleteSetting(App, Info, QStringLiteral("Drop"));
        QCOMPARE(GetSetting(App, Info, QStringLiteral("Drop"), QStringLiteral("dflt")),
                 QStringLiteral("dflt"));
        QCOMPARE(GetSetting(App, Info, QStringLiteral("Keep")), QStringLiteral("k"));
    }

    void deleteMissingIsSilent()
    {
        DeleteSetting(App, Info, QStringLiteral("Never"));
        // Deleting from an application and section that have no file or entry raises no exception.
        DeleteSetting(QStringLiteral("NoSuchApp"), QStringLiteral("NoSection"), QStringLiteral("x"));
        SaveSetting(App, Info, QStringLiteral("Some"), QStringLiteral("s"));
        DeleteSetting(App, Info, QStringLiteral("Never"));
        QCOMPARE(GetSetting(App, Info, QStringLiteral("Some")), QStringLiteral("s"));
    }

    // The file is where other tools and other instances look for it, and written at once.
    void fileLocationAndFlush()
    {
        SaveSetting(App, Info, QStringLiteral("Seen"), QStringLiteral("yes"));
        QFile file(m_home->filePath(QStringLiteral("Oskal/Oskal.ini")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The file's raw text is read right after the save, so the value must already have been
        // written out by SaveSetting itself.
        QVERIFY2(text.contains(QStringLiteral("[INFO]")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Seen=yes")), qPrintable(text));
    }

    // Another instance writing the file must be seen by the next read, not hidden
    // behind what this process read before.
    void seesOtherWriters()
    {
        SaveSetting(App, Info, QStringLiteral("Shared"), QStringLiteral("mine"));
        QCOMPARE(GetSetting(App, Info, QStringLiteral("Shared")), QStringLiteral("mine"));
        QFile file(m_home->filePath(QStringLiteral("Oskal/Oskal.ini")));
        // This write stands in for another process: it replaces the file's whole contents behind
        // the settings functions' back.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[INFO]\nShared=written by the other one\n");
        file.close();
        QCOMPARE(GetSetting(App, Info, QStringLiteral("Shared")),
                 QStringLiteral("written by the other one"));
    }

    void followsConfigFolderChange()
    {
        SaveSetting(App, Info, QStringLiteral("Where"), QStringLiteral("first"));
        QTemporaryDir other;
        QVERIFY(other.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(other.path()));

        // The new folder has no file yet, so the key saved in the first folder is not found there.
        QCOMPARE(GetSetting(App, Info, QStringLiteral("Where"), QStringLiteral("none")),
                 QStringLiteral("none"));
        SaveSetting(App, Info, QStringLiteral("Where"), QStringLiteral("second"));
        QVERIFY(QFile::exists(other.filePath(QStringLiteral("Oskal/Oskal.ini"))));

        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home->path()));
        // The first folder's file is untouched by the write made in the other folder.
        QCOMPARE(GetSetting(App, Info, QStringLiteral("Where")), QStringLiteral("first"));
    }

    void fallsBackToHomeConfig()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray oldHome = qgetenv("HOME");
        // XDG_CONFIG_HOME stays unset after this case, but init sets it again before the next one.
        qunsetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        SaveSetting(App, Info, QStringLiteral("Home"), QStringLiteral("h"));
        // HOME is restored before the check, so the file is already on disk when this happens.
        qputenv("HOME", oldHome);
        QVERIFY(QFile::exists(home.filePath(QStringLiteral(".config/Oskal/Oskal.ini"))));
    }

    void unwritableFileThrows()
    {
        // Root writes anywhere, so make the settings file's place a folder instead.
        QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("Oskal/Oskal.ini")));
        QVERIFY_THROWS_EXCEPTION(VbError,
                                 SaveSetting(App, Info, QStringLiteral("K"), QStringLiteral("v")));
        QVERIFY_THROWS_EXCEPTION(VbError, SaveSettings(App, Info, {{QStringLiteral("K"), QStringLiteral("v")}}));
    }

private:
    const QString App = QStringLiteral("Oskal");
    const QString Info = QStringLiteral("INFO");
    // optional lets init replace the folder before each case; the last one lives until the test
    // object is destroyed.
    std::optional<QTemporaryDir> m_home;
};

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
