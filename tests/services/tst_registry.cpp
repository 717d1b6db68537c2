#include "KeptFiles.h"
#include "KeyStore.h"
#include "MachineKeys.h"
#include "REG_Utils.h"
#include "RefuseReads.h"
#include "RefuseWrites.h"
#include "SlowSync.h"
#include "StoreRefusals.h"
#include "StoreWrites.h"

#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>


using namespace REG_Utils;
using platform::RegistryError;
using platform::RootKey;

namespace {
constexpr auto CU = RootKey::CurrentUser;

// The store's writes run on a thread of their own: what the disk holds is
// looked at once they have landed.
bool landed()
{
    return platform::keyStore().waitForWrites(QDeadlineTimer(30000));
}

QString storeFolder()
{
    return QFileInfo(platform::userStoreFile()).absolutePath();
}

// The disk refuses the store's writes with `error` while the guard lives;
// refusals are collected in `told`.
auto refusing(int error, QList<QStringList>& told)
{
    platform::setWriteFailureHandler([&told](const QStringList& reasons) { told << reasons; });
    refusewrites::refuseUnder(storeFolder(), error);
    return qScopeGuard([] {
        refusewrites::refuseUnder(QString(), 0);
        platform::setWriteFailureHandler(nullptr);
    });
}

// The file as a later start reads it.
QString stored(const QString& key, const QString& name)
{
    QString path = key;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QSettings(platform::userStoreFile(), QSettings::IniFormat).value(path + QLatin1Char('/') + name).toString();
}
} // namespace

class TestRegistry : public QObject {
    Q_OBJECT
    const QString key = QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\UP");
    const QString other = QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\Other");

private slots:
    void storeIsInTheTestsConfigFolder()
    {
        // The runner points XDG_CONFIG_HOME at a scratch folder.
        QVERIFY(platform::userStoreFile().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    }

    void typedRoundTrip()
    {
        QVERIFY(!ValueExists(RootKey::CurrentUser, key, QStringLiteral("HintPause")));
        QCOMPARE(ReadInteger(RootKey::CurrentUser, key, QStringLiteral("HintPause"), 500), 500);
        // A missing value does not create the key.
        QVERIFY(!platform::keyStore().keyExists(RootKey::CurrentUser, key));

        WriteInteger(RootKey::CurrentUser, key, QStringLiteral("HintPause"), 750);
        WriteString(RootKey::CurrentUser, key, QStringLiteral("DefaultTFOther"), QStringLiteral("/home/u/t=1;x.xlsx"));
        WriteBool(RootKey::CurrentUser, key, QStringLiteral("PromptOnExit"), false);
        WriteInteger(RootKey::CurrentUser, key, QStringLiteral("Left"), -20);
        QVERIFY(ValueExists(RootKey::CurrentUser, key, QStringLiteral("HintPause")));
        QCOMPARE(ReadInteger(RootKey::CurrentUser, key, QStringLiteral("HintPause"), 0), 750);
        QCOMPARE(ReadInteger(RootKey::CurrentUser, key, QStringLiteral("Left"), 0), -20);
        QCOMPARE(ReadString(RootKey::CurrentUser, key, QStringLiteral("DefaultTFOther"), QString()),
                 QStringLiteral("/home/u/t=1;x.xlsx"));
        QCOMPARE(ReadBool(RootKey::CurrentUser, key, QStringLiteral("PromptOnExit"), true), false);
    }

    void wrongTypeRaises()
    {
        WriteString(RootKey::CurrentUser, key, QStringLiteral("AsText"), QStringLiteral("12"));
        WriteInteger(RootKey::CurrentUser, key, QStringLiteral("AsNumber"), 12);
        QVERIFY_THROWS_EXCEPTION(RegistryError, ReadInteger(RootKey::CurrentUser, key, QStringLiteral("AsText"), 0));
        QVERIFY_THROWS_EXCEPTION(RegistryError, ReadBool(RootKey::CurrentUser, key, QStringLiteral("AsText"), false));
        QVERIFY_THROWS_EXCEPTION(RegistryError, ReadString(RootKey::CurrentUser, key, QStringLiteral("AsNumber"), QString()));
    }

    void readBoolOfTwoIsTrue()
    {
        WriteInteger(RootKey::CurrentUser, key, QStringLiteral("Two"), 2);
        QVERIFY(ReadBool(RootKey::CurrentUser, key, QStringLiteral("Two"), false));
    }

    void writeCreatesEveryLevel()
    {
        const QString deep = QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\WMs\\WM_3");
        QVERIFY(!platform::keyStore().keyExists(RootKey::CurrentUser, QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\WMs")));
        QVERIFY(WriteBool(RootKey::CurrentUser, deep, QStringLiteral("FormPositionReset"), true));
        QVERIFY(platform::keyStore().keyExists(RootKey::CurrentUser, QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\WMs")));
        QVERIFY(ReadBool(RootKey::CurrentUser, deep, QStringLiteral("FormPositionReset"), false));
    }

    void valuesSurviveInTheFile()
    {
        // What a later start of the program reads back.
        QVERIFY(landed());
        QSettings s(platform::userStoreFile(), QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("Software/Kelvane/Tarvo ZOL Lumo/UP/HintPause")).toString(),
                 QStringLiteral("dword:000002ee"));
    }

    // The writes of an occasion reach the file in one rewrite, are read back
    // with their types meanwhile, and are read so by a later start; a value
    // written as it stands costs no rewrite.
    void occasionIsOneRewrite()
    {
        StoreWrites rewrites(platform::userStoreFile());
        QVERIFY(rewrites.ok());
        {
            platform::KeyStoreWrites occasion;
            for (int n = 0; n < 20; ++n)
                WriteInteger(CU, other, QStringLiteral("N%1").arg(n), n - 5);
            WriteString(CU, other, QStringLiteral("Text"), QStringLiteral("a;b=c, \"d\""));
            WriteBool(CU, other, QStringLiteral("Flag"), true);
            QCOMPARE(ReadInteger(CU, other, QStringLiteral("N3"), 0), -2);
            QVERIFY_THROWS_EXCEPTION(RegistryError, ReadString(CU, other, QStringLiteral("N3"), QString()));
            QVERIFY(platform::keyStore().keyExists(CU, other));
            QCOMPARE(rewrites.count(), 0);
            occasion.commit();
        }
        QVERIFY(landed());
        QCOMPARE(rewrites.count(), 1);

        WriteInteger(CU, other, QStringLiteral("N3"), -2);
        QVERIFY(landed());
        QCOMPARE(rewrites.count(), 1);
        WriteInteger(CU, other, QStringLiteral("N3"), 3);
        QVERIFY(landed());
        QCOMPARE(rewrites.count(), 2);
        {
            // An occasion inside another writes with the outer one.
            platform::KeyStoreWrites outer;
            {
                platform::KeyStoreWrites inner;
                WriteInteger(CU, other, QStringLiteral("N4"), 4);
                inner.commit();
            }
            WriteInteger(CU, other, QStringLiteral("N5"), 5);
            QVERIFY(landed());
            QCOMPARE(rewrites.count(), 2);
            outer.commit();
        }
        QVERIFY(landed());
        QCOMPARE(rewrites.count(), 3);

        QSettings s(platform::userStoreFile(), QSettings::IniFormat);
        const QString group = QStringLiteral("Software/Kelvane/Tarvo ZOL Lumo/Other/");
        QCOMPARE(s.value(group + "N0").toString(), QStringLiteral("dword:fffffffb"));
        QCOMPARE(s.value(group + "N5").toString(), QStringLiteral("dword:00000005"));
        QCOMPARE(s.value(group + "Text").toString(), QStringLiteral("sz:a;b=c, \"d\""));
        QCOMPARE(s.value(group + "Flag").toString(), QStringLiteral("dword:00000001"));
    }

    // The file the store writes is read back by the toolkit's INI reader
    // (what an older version of the program read) value for value: names
    // and texts with the characters that INI syntax gives a meaning to.
    void fileReadsBackAsWritten_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        const QString base = QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\");
        QTest::newRow("plain") << base + "UP" << "DefaultTFOther" << "/home/u/Mine.xlsx";
        QTest::newRow("empty") << base + "UP" << "DefaultOFFolderOther" << "";
        QTest::newRow("default value") << base + "Default" << "" << "x";
        QTest::newRow("blanks around") << base + "UP" << "Blanks" << "  a b  ";
        QTest::newRow("list and comment marks") << base + "UP" << "Marks" << "a,b;c=d # e [f]";
        QTest::newRow("quotes and backslashes") << base + "UP" << "Quotes" << "\"q\" 'r' \\\\share\\x\\0 \\";
        QTest::newRow("control characters") << base + "UP" << "Controls" << "a\tb\nc\rd\x01" "1e\x7f" "f";
        QTest::newRow("at sign first") << base + "UP" << "At" << "@Variant(x) @Invalid()";
        QTest::newRow("non-ASCII") << base + "Ünï cödé" << "Näme ✓" << "é ß 日本 \U0001F600 \u00a0";
        QTest::newRow("name marks") << base + "A=B;C,D" << "%20 [x] #y" << "1";
        QTest::newRow("general") << QStringLiteral("General") << "Name" << "g";
    }
    void fileReadsBackAsWritten()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, text);
        WriteString(CU, key, name, text);
        WriteInteger(CU, key, name + QStringLiteral("Number"), -7);
        QVERIFY(landed());
        QSettings s(platform::userStoreFile(), QSettings::IniFormat);
        QCOMPARE(s.status(), QSettings::NoError);
        QString path = key;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QCOMPARE(s.value(path + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("@") : name)).toString(),
                 QStringLiteral("sz:") + text);
        QCOMPARE(s.value(path + QLatin1Char('/') + name + QStringLiteral("Number")).toString(),
                 QStringLiteral("dword:fffffff9"));
        // Every value of the file, not only this row's, reads back alike.
        const QStringList all = s.allKeys();
        QVERIFY(all.contains(QStringLiteral("Software/Kelvane/Tarvo ZOL Lumo/UP/HintPause")));
        for (const QString& k : all)
            QVERIFY2(s.value(k).toString().startsWith(QLatin1String("sz:"))
                         || s.value(k).toString().startsWith(QLatin1String("dword:")),
                     qPrintable(k));
    }

    // On a slow disk (each sync 300 ms) the writes land in their order: a
    // write made while another syncs lands after it and its values win,
    // several made meanwhile land as their last; reads see each value as
    // soon as it is written; no sync runs on the caller's thread.
    void writesLandInTheirOrder()
    {
        const QString order = QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\Order");
        const QString folder = QFileInfo(platform::userStoreFile()).absolutePath();
        QVERIFY(landed());
        const qsizetype before = slowsync::syncs().size();
        slowsync::slowUnder(folder, 300);
        const auto fast = qScopeGuard([] { slowsync::slowUnder(QString(), 0); });
        QElapsedTimer held;
        held.start();
        WriteInteger(CU, order, QStringLiteral("A"), 1);
        QTRY_VERIFY(slowsync::syncs().size() > before);
        WriteInteger(CU, order, QStringLiteral("A"), 2);
        WriteInteger(CU, order, QStringLiteral("B"), 2);
        QCOMPARE(ReadInteger(CU, order, QStringLiteral("A"), 0), 2);
        WriteInteger(CU, order, QStringLiteral("A"), 3);
        QCOMPARE(ReadInteger(CU, order, QStringLiteral("A"), 0), 3);
        QCOMPARE(ReadInteger(CU, order, QStringLiteral("B"), 0), 2);
        QVERIFY(landed());
        const QList<slowsync::Sync> syncs = slowsync::syncs().mid(before);
        QStringList files;
        for (const slowsync::Sync& s : syncs) {
            QVERIFY(!s.onMainThread);
            if (!s.content.isEmpty())
                files << QString::fromUtf8(s.content);
        }
        // The first write, then its followers as one or a few, newest last.
        QVERIFY2(files.size() >= 2 && files.size() <= 4, qPrintable(QString::number(files.size())));
        QVERIFY(files.first().contains(QLatin1String("A=\"dword:00000001\"")));
        QVERIFY(!files.first().contains(QLatin1String("B=")));
        int newest = 0;
        for (const QString& f : files) {
            const int a = f.contains(QLatin1String("A=\"dword:00000003\"")) ? 3
                : f.contains(QLatin1String("A=\"dword:00000002\""))          ? 2
                                                                              : 1;
            QVERIFY2(a >= newest, qPrintable(f));
            newest = a;
        }
        QCOMPARE(newest, 3);
        // Each write syncs its file and its folder.
        QCOMPARE(syncs.size(), 2 * files.size());
        QSettings s(platform::userStoreFile(), QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("Software/Kelvane/Tarvo ZOL Lumo/Order/A")).toString(),
                 QStringLiteral("dword:00000003"));
        QCOMPARE(s.value(QStringLiteral("Software/Kelvane/Tarvo ZOL Lumo/Order/B")).toString(),
                 QStringLiteral("dword:00000002"));
    }

    void occasionLeftUncommittedWritesNothing()
    {
        StoreWrites rewrites(platform::userStoreFile());
        {
            platform::KeyStoreWrites occasion;
            WriteInteger(CU, other, QStringLiteral("Dropped"), 1);
        }
        QVERIFY(!ValueExists(CU, other, QStringLiteral("Dropped")));
        QVERIFY(landed());
        QCOMPARE(rewrites.count(), 0);
    }

    // Three occasions one inside the other, each committed or left: what an
    // occasion left uncommitted wrote is dropped, inner occasions it took in
    // with it, while what the occasions around it wrote stands, and reads
    // meanwhile see what stands.
    void innerOccasionLeftIsDropped_data()
    {
        QTest::addColumn<bool>("outerCommits");
        QTest::addColumn<bool>("middleCommits");
        QTest::addColumn<bool>("innerCommits");
        for (const bool outer : {true, false})
            for (const bool middle : {true, false})
                for (const bool inner : {true, false})
                    QTest::addRow("outer %s, middle %s, inner %s", outer ? "commits" : "left",
                                  middle ? "commits" : "left", inner ? "commits" : "left")
                        << outer << middle << inner;
    }
    void innerOccasionLeftIsDropped()
    {
        QFETCH(bool, outerCommits);
        QFETCH(bool, middleCommits);
        QFETCH(bool, innerCommits);
        // A key of each row's own, so that what a row leaves out is absent.
        static int row = 0;
        const QString nest = QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\Nest%1").arg(++row);
        WriteInteger(CU, nest, QStringLiteral("A"), 0);
        QVERIFY(landed());
        StoreWrites rewrites(platform::userStoreFile());
        QVERIFY(rewrites.ok());
        const auto value = [&](const char* name) { return ReadInteger(CU, nest, QLatin1String(name), -1); };
        {
            platform::KeyStoreWrites outer;
            WriteInteger(CU, nest, QStringLiteral("A"), 1);
            WriteInteger(CU, nest, QStringLiteral("O"), 1);
            {
                platform::KeyStoreWrites middle;
                WriteInteger(CU, nest, QStringLiteral("A"), 2);
                WriteInteger(CU, nest, QStringLiteral("M"), 2);
                {
                    platform::KeyStoreWrites inner;
                    WriteInteger(CU, nest, QStringLiteral("A"), 3);
                    WriteInteger(CU, nest, QStringLiteral("I"), 3);
                    QCOMPARE(value("A"), 3);
                    if (innerCommits)
                        inner.commit();
                }
                QCOMPARE(value("A"), innerCommits ? 3 : 2);
                QCOMPARE(value("I"), innerCommits ? 3 : -1);
                if (middleCommits)
                    middle.commit();
            }
            QCOMPARE(value("A"), middleCommits ? (innerCommits ? 3 : 2) : 1);
            QCOMPARE(value("M"), middleCommits ? 2 : -1);
            QCOMPARE(value("I"), middleCommits && innerCommits ? 3 : -1);
            QVERIFY(landed());
            QCOMPARE(rewrites.count(), 0);
            if (outerCommits)
                outer.commit();
        }
        QVERIFY(landed());
        QCOMPARE(rewrites.count(), outerCommits ? 1 : 0);

        // What a later start reads.
        QSettings s(platform::userStoreFile(), QSettings::IniFormat);
        const QString group = QStringLiteral("Software/Kelvane/Tarvo ZOL Lumo/Nest%1/").arg(row);
        const auto stored = [&](const char* name, int expected) {
            const QString path = group + QLatin1String(name);
            return expected < 0 ? !s.contains(path)
                                : s.value(path).toString() == QStringLiteral("dword:%1").arg(expected, 8, 10, QLatin1Char('0'));
        };
        const int a = !outerCommits ? 0 : !middleCommits ? 1 : !innerCommits ? 2 : 3;
        QVERIFY(stored("A", a));
        QVERIFY(stored("O", outerCommits ? 1 : -1));
        QVERIFY(stored("M", outerCommits && middleCommits ? 2 : -1));
        QVERIFY(stored("I", outerCommits && middleCommits && innerCommits ? 3 : -1));
    }

    // The file is read once and held; changed on the disk, it is read again.
    void fileChangedOnTheDiskIsReadAgain()
    {
        WriteInteger(CU, other, QStringLiteral("Outside"), 1);
        QVERIFY(landed());
        {
            QSettings s(platform::userStoreFile(), QSettings::IniFormat);
            s.setValue(QStringLiteral("Software/Kelvane/Tarvo ZOL Lumo/Other/Outside"), QStringLiteral("dword:00000002"));
        }
        QCOMPARE(ReadInteger(CU, other, QStringLiteral("Outside"), 0), 2);
        QVERIFY(QFile::remove(platform::userStoreFile()));
        QVERIFY(!platform::keyStore().keyExists(CU, other));
        QCOMPARE(ReadInteger(CU, other, QStringLiteral("Outside"), 7), 7);
    }


    // A value the user wrote by hand reads by the toolkit's INI rule (";"
    // outside quotes starts a comment, "\" escapes, quotes go), with a comma
    // or without, except that a comma outside quotes (which the toolkit
    // takes for a list) stays in the text; the next write keeps it so.
    void handWrittenCommaValueReadsAsItsText_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("path with a comma") << QByteArray("DefaultTFOther=/home/u/tpl, v2/My Template.xlsx")
                                           << "/home/u/tpl, v2/My Template.xlsx"
                                           << "/home/u/tpl, v2/My Template.xlsx";
        QTest::newRow("typed, blanks around") << QByteArray("DefaultTFOther = sz:/home/u/a,b ,c.xlsx ")
                                              << "/home/u/a,b ,c.xlsx"
                                              << "sz:/home/u/a,b ,c.xlsx";
        QTest::newRow("quoted") << QByteArray("DefaultTFOther=\"sz:/home/u/tpl, v2/x.xlsx\"")
                                << "/home/u/tpl, v2/x.xlsx"
                                << "sz:/home/u/tpl, v2/x.xlsx";
        QTest::newRow("comma, then a comment") << QByteArray("DefaultTFOther=sz:/home/u/a,b.xlsx ; note")
                                               << "/home/u/a,b.xlsx" << "sz:/home/u/a,b.xlsx";
        QTest::newRow("comma and an escape") << QByteArray("DefaultTFOther=sz:a,\\tb\\\\c") << "a,\tb\\c"
                                             << "sz:a,\tb\\c";
        QTest::newRow("comma beside quotes") << QByteArray("DefaultTFOther=\"sz:a,b\" , \"c;d\"") << "a,b, c;d"
                                             << "sz:a,b, c;d";
        QTest::newRow("comma in quotes and out") << QByteArray("DefaultTFOther=sz:a,\"b,c\",d") << "a,b,c,d"
                                                 << "sz:a,b,c,d";
        // Without a comma, alike.
        QTest::newRow("no comma, a comment") << QByteArray("DefaultTFOther=sz:a;b") << "a" << "sz:a";
        QTest::newRow("no comma, quoted") << QByteArray("DefaultTFOther=\"sz:a;b\\\\c\"") << "a;b\\c"
                                          << "sz:a;b\\c";
    }
    void handWrittenCommaValueReadsAsItsText()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QVERIFY(landed());
        // The value is read with no temporary folder to write in (one on a
        // share that does not answer would hold the start).
        const QByteArray temp = qgetenv("TMPDIR");
        qputenv("TMPDIR", "/proc"); // a folder nobody can make a file in
        const auto restore = qScopeGuard([&] { qputenv("TMPDIR", temp); });
        {
            QFile f(platform::userStoreFile());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("[Software/Kelvane/Tarvo%20ZOL%20Lumo/UP]\n; edited by hand\n" + line
                    + "\nHintPause=dword:000001f4\n");
        }
        QCOMPARE(ReadString(CU, key, QStringLiteral("DefaultTFOther"), QStringLiteral("none")), text);
        QCOMPARE(ReadInteger(CU, key, QStringLiteral("HintPause"), 0), 500);
        WriteInteger(CU, key, QStringLiteral("HintPause"), 600);
        QVERIFY(landed());
        QCOMPARE(stored(key, QStringLiteral("DefaultTFOther")), kept);
        QCOMPARE(stored(key, QStringLiteral("HintPause")), QStringLiteral("dword:00000258"));
        QCOMPARE(ReadString(CU, key, QStringLiteral("DefaultTFOther"), QStringLiteral("none")), text);
    }

    // A value edited by hand reads as the toolkit's INI reader reads it,
    // line for line (a row without a comma is read by that reader too, and
    // the two agree), except that a comma outside quotes stays in the text.
    void handEditedValueReadsByTheToolkitsRule_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("backslashes doubled") << QByteArray("V=sz:C:\\\\dir") << "V" << "C:\\dir";
        QTest::newRow("a backslash escapes in quotes too") << QByteArray("V=\"sz:C:\\dir\"") << "V" << "C:ir";
        QTest::newRow("an unknown escape drops its character") << QByteArray("V=sz:a\\db") << "V" << "ab";
        QTest::newRow("\\n is a line break") << QByteArray("V=sz:a\\nb") << "V" << "a\nb";
        QTest::newRow("escaped quotes, tabs and codes") << QByteArray("V=sz:\\x41\\102\\t\\\"q\\\"") << "V"
                                                       << "AB\t\"q\"";
        QTest::newRow("a quoted ; is text") << QByteArray("V=\"sz:a;b\"") << "V" << "a;b";
        QTest::newRow("an unquoted ; starts a comment") << QByteArray("V=sz:a;b") << "V" << "a";
        QTest::newRow("a line starting with ; is a comment") << QByteArray("  ;V=sz:x") << "V" << "none";
        QTest::newRow("# at a value's start is text") << QByteArray("V=#x") << "V" << "#x";
        QTest::newRow("a line starting with # is no comment") << QByteArray("#V=sz:x") << "#V" << "x";
        QTest::newRow("quotes inside go with the blanks after them") << QByteArray("V=sz:a \"b\" c") << "V"
                                                                     << "a bc";
        QTest::newRow("blanks around go") << QByteArray("V=  sz:a  ") << "V" << "a";
        QTest::newRow("quoted blanks stay") << QByteArray("V=\"sz: a \"") << "V" << " a ";
        QTest::newRow("a quote holds the line's end") << QByteArray("V=\"sz:a\nb\"") << "V" << "a\nb";
        QTest::newRow("a quote left open takes the lines after it") << QByteArray("V=\"sz:a") << "V"
                                                                    << "a\nHintPause=dword:000001f4\n";
        QTest::newRow("a backslash at the line's end joins the next") << QByteArray("V=sz:a\\\nb") << "V" << "ab";
        // With a comma.
        QTest::newRow("an escaped comma is dropped") << QByteArray("V=sz:a\\,b") << "V" << "ab";
        QTest::newRow("a comma after an escaped quote") << QByteArray("V=sz:a\\\",b") << "V" << "a\",b";
        QTest::newRow("a comma after quotes held over the line's end") << QByteArray("V=\"sz:a,\nb\" , c") << "V"
                                                                       << "a,\nb, c";
        QTest::newRow("a comma on a line starting with #") << QByteArray("#V=sz:a,b") << "#V" << "a,b";
        QTest::newRow("a comma on a line starting with ;") << QByteArray(";V=sz:a,b") << "V" << "none";
        QTest::newRow("a comma in a quoted name") << QByteArray("\"N=,\"=sz:a") << "\"N=,\"" << "a";
    }
    void handEditedValueReadsByTheToolkitsRule()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QVERIFY(landed());
        const QByteArray content = "[Software/Kelvane/Tarvo%20ZOL%20Lumo/UP]\n" + line + "\nHintPause=dword:000001f4\n";
        // Each row's file is a new one: its stamp tells it apart.
        const auto put = [&content](const QString& path) {
            QFile f(path + QStringLiteral(".new"));
            return f.open(QIODevice::WriteOnly) && f.write(content) == content.size() && f.flush()
                && ::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(path).constData()) == 0;
        };
        QVERIFY(put(platform::userStoreFile()));
        QCOMPARE(ReadString(CU, key, name, QStringLiteral("none")), text);
        QCOMPARE(ReadInteger(CU, key, QStringLiteral("HintPause"), 0), text.contains(QLatin1String("HintPause")) ? 0 : 500);
        if (line.contains(','))
            return;
        QTemporaryDir dir;
        QVERIFY(put(dir.filePath(QStringLiteral("copy.ini"))));
        const QVariant v = QSettings(dir.filePath(QStringLiteral("copy.ini")), QSettings::IniFormat)
                               .value(QStringLiteral("Software/Kelvane/Tarvo ZOL Lumo/UP/") + name);
        QCOMPARE(v.typeId(), v.isValid() ? int(QMetaType::QString) : int(QMetaType::UnknownType));
        QCOMPARE(text, !v.isValid() ? QStringLiteral("none") : v.toString().startsWith(QLatin1String("sz:")) ? v.toString().mid(3) : v.toString());
    }

    // A file the program cannot read (no rights to read it, which do not
    // stop root: the open is refused as the system refuses a plain user; a
    // folder in its place) is never written over: the first read hears the
    // system's reason and that the program goes on with its defaults, the
    // others answer as of an empty file with the writes since. The program's
    // own write-back (the start's) is held for the reads and refused in
    // silence; each change of the user's is refused for that reason, told
    // once, and an occasion after it that changes nothing again, untold; the
    // file stays as it was, byte for byte, its inode and mode alike.
    void unreadableFileIsToldAndNeverWrittenOver_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("no rights to read it") << false;
        QTest::newRow("a folder in its place") << true;
    }
    void unreadableFileIsToldAndNeverWrittenOver()
    {
        QFETCH(bool, folder);
        static int row = 0;
        // A write that lands: a row before left what it changed unsaved.
        WriteInteger(CU, other, QStringLiteral("Unreadable"), ++row);
        QVERIFY(landed());
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        QList<QStringList> told;
        platform::setWriteFailureHandler([&told](const QStringList& reasons) { told << reasons; });
        const auto restore = qScopeGuard([&] {
            refusereads::refuseReading(QString(), 0);
            platform::setWriteFailureHandler(nullptr);
            qputenv("XDG_CONFIG_HOME", config);
        });
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        const QString file = platform::userStoreFile();
        const QByteArray path = QFile::encodeName(file);
        const QByteArray had = "[Software/Kelvane/Tarvo%20ZOL%20Lumo/UP]\nHintPause=\"dword:000003e8\"\n";
        QVERIFY(QDir().mkpath(folder ? file : QFileInfo(file).absolutePath()));
        if (!folder) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(had) == had.size());
            f.close();
            QCOMPARE(::chmod(path.constData(), 0), 0);
            refusereads::refuseReading(file, EACCES);
        }
        struct stat before;
        QCOMPARE(::stat(path.constData(), &before), 0);
        const QString reason = QStringLiteral("Unable to read the key store: %1.")
                                   .arg(QString::fromLocal8Bit(std::strerror(folder ? EISDIR : EACCES)));

        try {
            ReadInteger(CU, key, QStringLiteral("HintPause"), 500);
            QFAIL("the first read was answered");
        } catch (const RegistryError& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     reason + " The program goes on with its defaults, and will not save changes to the file until"
                              " it can be read.");
        }
        QCOMPARE(ReadInteger(CU, key, QStringLiteral("HintPause"), 500), 500);
        QVERIFY(!platform::keyStore().keyExists(CU, key));
        {
            platform::KeyStoreWrites start(platform::WritesOf::Program);
            WriteInteger(CU, key, QStringLiteral("HintPause"), 500);
            WriteInteger(CU, key, QStringLiteral("HintHidePause"), 2500);
            start.commit();
        }
        QVERIFY(landed());
        QCoreApplication::processEvents();
        QCOMPARE(told, QList<QStringList>());
        QCOMPARE(ReadInteger(CU, key, QStringLiteral("HintHidePause"), 0), 2500);
        {
            // An Options Close that changes nothing.
            platform::KeyStoreWrites occasion;
            WriteInteger(CU, key, QStringLiteral("HintPause"), 500);
            occasion.commit();
        }
        QVERIFY(landed());
        QCoreApplication::processEvents();
        QCOMPARE(told, QList<QStringList>());
        for (int n = 1; n <= 3; ++n) {
            platform::KeyStoreWrites occasion;
            WriteInteger(CU, key, QStringLiteral("HintPause"), 600 + n);
            occasion.commit();
            QVERIFY(landed());
            QCOMPARE(ReadInteger(CU, key, QStringLiteral("HintPause"), 500), 600 + n);
        }
        WriteInteger(CU, key, QStringLiteral("HintPause"), 700);
        {
            platform::KeyStoreWrites occasion;
            WriteInteger(CU, key, QStringLiteral("HintPause"), 700);
            occasion.commit();
        }
        QVERIFY(landed());
        QTRY_VERIFY(!told.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(told, QList<QStringList>{
                           QStringList{reason + " Changes are not saved to the file until it can be read."}});

        struct stat after;
        QCOMPARE(::stat(path.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(file).fileName()});
        if (folder) {
            QVERIFY(QDir(file).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
            return;
        }
        refusereads::refuseReading(QString(), 0);
        QCOMPARE(::chmod(path.constData(), 0600), 0);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), had);
    }

    // A rewrite keeps the mode the file had (a user opened it to others, or
    // closed it further); a first file is the user's alone.
    void rewriteKeepsTheFilesMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("first file") << 0;
        QTest::newRow("0644") << 0644;
        QTest::newRow("0640") << 0640;
        QTest::newRow("0400") << 0400;
    }
    void rewriteKeepsTheFilesMode()
    {
        QFETCH(int, mode);
        static int row = 0;
        QVERIFY(landed());
        // A first file in a config folder of its own.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", config); });
        if (mode == 0)
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        const QByteArray file = QFile::encodeName(platform::userStoreFile());
        if (mode != 0)
            QCOMPARE(::chmod(file.constData(), mode_t(mode)), 0);
        WriteInteger(CU, other, QStringLiteral("Mode"), ++row);
        QVERIFY(landed());
        QCOMPARE(stored(other, QStringLiteral("Mode")), QStringLiteral("dword:%1").arg(row, 8, 16, QLatin1Char('0')));
        struct stat sb;
        QCOMPARE(::stat(file.constData(), &sb), 0);
        QCOMPARE(int(sb.st_mode & 07777), mode == 0 ? 0600 : mode);
        if (mode != 0)
            QCOMPARE(::chmod(file.constData(), 0600), 0);
    }

    // A rewrite keeps the group the file had (a team's, in a folder whose
    // files do not take its group), behind a link too, where the user may
    // give it: root any, a user one of theirs. Where the user may not, the
    // file is written all the same, with the group a new file gets there
    // (the user's, or the folder's where it has the set-group bit), a group
    // that could not read the file: it is closed to it (0640 becomes 0600).
    void rewriteKeepsTheFilesGroup_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("notTheirs"); // as a user not in the file's group
        QTest::addColumn<bool>("setGroup");  // the folder has the set-group bit, of another group
        QTest::newRow("a group of the user's") << false << false << false;
        QTest::newRow("behind a link") << true << false << false;
        QTest::newRow("a group the user is not in") << false << true << false;
        QTest::newRow("a group the user is not in, in a set-group folder") << false << true << true;
    }
    void rewriteKeepsTheFilesGroup()
    {
        QFETCH(bool, linked);
        QFETCH(bool, notTheirs);
        QFETCH(bool, setGroup);
        static int row = 0;
        QVERIFY(landed());
        // The group a set-group folder gives its files.
        const gid_t folders = keptfiles::otherGroup();
        // The file's group, and the user who writes it.
        gid_t team = keptfiles::otherGroup();
        uid_t user = ::geteuid();
        gid_t own = ::getegid();
        if (notTheirs) {
            // A plain user, as root makes one: the group is root's.
            const passwd* nobody = ::getpwnam("nobody");
            if (::geteuid() != 0 || !nobody || !qEnvironmentVariableIsSet("ZOL_TEST_OPEN_DIR"))
                QSKIP("needs root and a folder another user can enter (the runner's, OTHER_USER)");
            user = nobody->pw_uid;
            own = nobody->pw_gid;
            team = 0;
        }
        if (team == gid_t(-1) || (setGroup && (folders == gid_t(-1) || folders == own)))
            QSKIP("the user is in no group but their own");
        QTemporaryDir home(notTheirs ? qEnvironmentVariable("ZOL_TEST_OPEN_DIR") + QStringLiteral("/group-XXXXXX")
                                     : QDir::tempPath() + QStringLiteral("/group-XXXXXX"));
        QVERIFY(home.isValid());
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", config); });
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
        const QString store = platform::userStoreFile();
        const QString file = linked ? home.filePath(QStringLiteral("shared/zol.ini")) : store;
        QVERIFY(QDir().mkpath(storeFolder()));
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        {
            QSettings earlier(file, QSettings::IniFormat);
            earlier.setValue(QStringLiteral("Software/Kelvane/Tarvo ZOL Lumo/Other/Kept"), QStringLiteral("sz:team"));
        }
        if (linked)
            QCOMPARE(::symlink(QFile::encodeName(file).constData(), QFile::encodeName(store).constData()), 0);
        // Folders without the set-group bit, the user's own.
        for (const QString& path : {home.path(), home.path() + QStringLiteral("/config"), storeFolder(),
                                    QFileInfo(file).absolutePath()}) {
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0755), 0);
            QCOMPARE(::chown(QFile::encodeName(path).constData(), user, own), 0);
        }
        const QByteArray fileFolder = QFile::encodeName(QFileInfo(file).absolutePath());
        if (setGroup) {
            QCOMPARE(::chown(fileFolder.constData(), user, folders), 0);
            QCOMPARE(::chmod(fileFolder.constData(), 02755), 0);
        }
        QCOMPARE(::chown(QFile::encodeName(file).constData(), user, team), 0);
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0640), 0);
        {
            // Every thread of the process is that user meanwhile, the
            // store's writing one too.
            const auto back = qScopeGuard([&] {
                if (notTheirs && (::seteuid(0) != 0 || ::setegid(0) != 0))
                    qFatal("cannot switch back to root");
            });
            if (notTheirs && (::setegid(own) != 0 || ::seteuid(user) != 0))
                qFatal("cannot switch to nobody");
            WriteInteger(CU, other, QStringLiteral("Group"), ++row);
            QVERIFY(landed());
        }
        QCOMPARE(stored(other, QStringLiteral("Group")), QStringLiteral("dword:%1").arg(row, 8, 16, QLatin1Char('0')));
        QVERIFY(QFileInfo(store).isSymLink() == linked);
        struct stat sb;
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &sb), 0);
        QCOMPARE(sb.st_gid, !notTheirs ? team : setGroup ? folders : own);
        QCOMPARE(int(sb.st_mode & 07777), notTheirs ? 0600 : 0640);
    }

    // A file kept behind a link (a dotfiles folder linked into place) is
    // written where the links lead: the link stays as it was made, and the
    // file behind it holds the change beside the values it held, nothing
    // left beside either. A link that leads nowhere is a first file made
    // where it points; one into a folder that is not there is refused naming
    // that folder, nothing made beside the link, and written there once the
    // folder is.
    void fileBehindALinkIsWrittenThere_data()
    {
        // The tree under a folder of the row's own ("@"), the config folder
        // in it, as keptfiles::makeTree makes it.
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("file");     // the file the links lead to, under "@"
        QTest::addColumn<bool>("there");       // it holds values before the write
        QTest::addColumn<bool>("refused");     // its folder is not there: the write is refused
        const QString store = QStringLiteral("l:config/Kelvane/Tarvo ZOL Lumo.ini=");
        QTest::newRow("a link") << QStringList{store + "zol.ini"} << "config/Kelvane/zol.ini" << true << false;
        QTest::newRow("a relative link") << QStringList{"d:dotfiles", store + "../../dotfiles/zol.ini"}
                                         << "dotfiles/zol.ini" << true << false;
        QTest::newRow("a link to a file in another folder")
            << QStringList{"d:dotfiles", store + "@/dotfiles/zol.ini"} << "dotfiles/zol.ini" << true << false;
        QTest::newRow("a chain")
            << QStringList{"d:shared", store + "@/dotfiles/current", "l:dotfiles/current=../shared/zol.ini"}
            << "shared/zol.ini" << true << false;
        QTest::newRow("a link that leads nowhere") << QStringList{"d:dotfiles", store + "../../dotfiles/zol.ini"}
                                                   << "dotfiles/zol.ini" << false << false;
        QTest::newRow("a link into a missing folder") << QStringList{store + "@/gone/zol.ini"} << "gone/zol.ini"
                                                      << false << true;
    }
    void fileBehindALinkIsWrittenThere()
    {
        QFETCH(QStringList, tree);
        QFETCH(QString, file);
        QFETCH(bool, there);
        QFETCH(bool, refused);
        static int row = 0;
        QVERIFY(landed());
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString root = home.path();
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_CONFIG_HOME", config);
            platform::setWriteFailureHandler(nullptr);
        });
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
        const QString store = platform::userStoreFile();
        const QString behind = root + u'/' + file;
        QVERIFY(keptfiles::makeTree(root, tree));
        const QString link = QFile::symLinkTarget(store);
        QVERIFY(!link.isEmpty());
        const QString kept = QStringLiteral("Software/Kelvane/Tarvo ZOL Lumo/Other/Kept");
        if (there) {
            QSettings earlier(behind, QSettings::IniFormat);
            earlier.setValue(kept, QStringLiteral("sz:from the dotfiles"));
        }
        QList<QStringList> told;
        platform::setWriteFailureHandler([&told](const QStringList& reasons) { told << reasons; });
        const auto linkStays = [&] {
            QVERIFY(QFileInfo(store).isSymLink());
            QCOMPARE(QFile::symLinkTarget(store), link);
            // Nothing of the write beside the link nor beside its file.
            for (const QString& folder : {storeFolder(), QFileInfo(behind).absolutePath()})
                for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
                    QVERIFY2(!name.contains(QLatin1String(".~")), qPrintable(name));
        };

        WriteInteger(CU, other, QStringLiteral("Linked"), ++row);
        QVERIFY(landed());
        if (refused) {
            QTRY_VERIFY(!told.isEmpty());
            QCOMPARE(told, QList<QStringList>{{QStringLiteral("Unable to write the key store: the folder '%1/gone' "
                                                              "that its link leads to does not exist.")
                                                   .arg(QFileInfo(root).canonicalFilePath())}});
            QVERIFY(!QFileInfo::exists(QFileInfo(behind).absolutePath()));
            linkStays();
            // The folder made, the values go with the next write.
            QVERIFY(QDir().mkpath(QFileInfo(behind).absolutePath()));
            WriteInteger(CU, other, QStringLiteral("Again"), row);
            QVERIFY(landed());
        }
        QCOMPARE(told.size(), refused ? 1 : 0);
        linkStays();
        QVERIFY(QFileInfo(behind).isFile());
        QVERIFY(!QFileInfo(behind).isSymLink());
        const QSettings written(behind, QSettings::IniFormat);
        QCOMPARE(written.value(QStringLiteral("Software/Kelvane/Tarvo ZOL Lumo/Other/Linked")).toString(),
                 QStringLiteral("dword:%1").arg(row, 8, 16, QLatin1Char('0')));
        QCOMPARE(written.value(kept).toString(), there ? QStringLiteral("sz:from the dotfiles") : QString());
        // A first file behind a link is the user's alone, as any first file.
        struct stat sb;
        QCOMPARE(::stat(QFile::encodeName(behind).constData(), &sb), 0);
        if (!there)
            QCOMPARE(int(sb.st_mode & 07777), 0600);
        // Read back through the link, as a later start reads it.
        QCOMPARE(stored(other, QStringLiteral("Linked")), QStringLiteral("dword:%1").arg(row, 8, 16, QLatin1Char('0')));
    }

    // A link on the way that leads into a folder that is not there (a
    // dotfiles folder moved, a disk not mounted) is told by that folder, not
    // by the link's own path, whose folder is there: the settings folder, or
    // the config folder above it, a link that leads nowhere; the file a link
    // into a missing folder. No folder is made where a link leads, and the
    // links stay; the values held are written there once the folder is.
    void linkThatLeadsNowhereIsToldByWhatIsMissing_data()
    {
        // The tree under a folder of the row's own ("@"), the config folder
        // in it, as keptfiles::makeTree makes it.
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("missing"); // the folder named, under "@"
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("file");    // where the values land once it is there
        const QString folder = QStringLiteral("Unable to create the key store folder");
        const QString write = QStringLiteral("Unable to write the key store");
        QTest::newRow("the settings folder") << QStringList{"d:dotfiles", "l:config/Kelvane=@/dotfiles/gone"}
                                             << "dotfiles/gone" << folder << "dotfiles/gone/Tarvo ZOL Lumo.ini";
        QTest::newRow("the settings folder, relative, in a missing folder")
            << QStringList{"l:config/Kelvane=../dotfiles/gone"} << "dotfiles/gone" << folder
            << "dotfiles/gone/Tarvo ZOL Lumo.ini";
        QTest::newRow("the settings folder, a chain")
            << QStringList{"d:dotfiles", "l:config/Kelvane=@/current", "l:current=dotfiles/gone"} << "dotfiles/gone"
            << folder << "dotfiles/gone/Tarvo ZOL Lumo.ini";
        QTest::newRow("the config folder") << QStringList{"l:config=@/dotfiles/config"} << "dotfiles/config"
                                           << folder << "dotfiles/config/Kelvane/Tarvo ZOL Lumo.ini";
        QTest::newRow("the file") << QStringList{"d:dotfiles", "l:config/Kelvane/Tarvo ZOL Lumo.ini=@/dotfiles/nosuch/zol.ini"}
                                  << "dotfiles/nosuch" << write << "dotfiles/nosuch/zol.ini";
        QTest::newRow("the file, relative, two folders missing")
            << QStringList{"l:config/Kelvane/Tarvo ZOL Lumo.ini=../../dotfiles/nosuch/zol.ini"} << "dotfiles/nosuch"
            << write << "dotfiles/nosuch/zol.ini";
    }
    void linkThatLeadsNowhereIsToldByWhatIsMissing()
    {
        QFETCH(QStringList, tree);
        QFETCH(QString, missing);
        QFETCH(QString, refusal);
        QFETCH(QString, file);
        QVERIFY(landed());
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString root = home.path();
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        QList<QStringList> told;
        platform::setWriteFailureHandler([&told](const QStringList& reasons) { told << reasons; });
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_CONFIG_HOME", config);
            platform::setWriteFailureHandler(nullptr);
        });
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
        QVERIFY(keptfiles::makeTree(root, tree));
        QStringList links;
        for (const QString& entry : tree)
            if (entry.startsWith(QLatin1String("l:")))
                links << root + u'/' + entry.mid(2).section(u'=', 0, 0);

        WriteInteger(CU, other, QStringLiteral("Nowhere"), 1);
        QVERIFY(landed());
        QTRY_VERIFY(!told.isEmpty());
        QCOMPARE(told, QList<QStringList>{{QStringLiteral("%1: the folder '%2/%3' that its link leads to does not exist.")
                                               .arg(refusal, QFileInfo(root).canonicalFilePath(), missing)}});
        QVERIFY(!QFileInfo::exists(root + u'/' + missing));
        for (const QString& link : links)
            QVERIFY2(QFileInfo(link).isSymLink(), qPrintable(link));

        QVERIFY(QDir().mkpath(root + u'/' + missing));
        WriteInteger(CU, other, QStringLiteral("There"), 2);
        QVERIFY(landed());
        QCoreApplication::processEvents();
        QCOMPARE(told.size(), 1);
        for (const QString& link : links)
            QVERIFY2(QFileInfo(link).isSymLink(), qPrintable(link));
        const QSettings written(root + u'/' + file, QSettings::IniFormat);
        QCOMPARE(written.value(QStringLiteral("Software/Kelvane/Tarvo ZOL Lumo/Other/Nowhere")).toString(),
                 QStringLiteral("dword:00000001"));
        QCOMPARE(written.value(QStringLiteral("Software/Kelvane/Tarvo ZOL Lumo/Other/There")).toString(),
                 QStringLiteral("dword:00000002"));
        QCOMPARE(stored(other, QStringLiteral("There")), QStringLiteral("dword:00000002"));
    }

    // What the user hears: a refusal once per reason until a write lands,
    // by one telling for those before it runs, and nothing a landing or the
    // end came before; a file that cannot be read, by its first read; what
    // the end says of values still unsaved. Events: "refused:<reason>",
    // "landed", "tell" (the posted telling runs), "unreadable" (a read meets
    // it), "reading" (the file is read anew) and "end".
    void refusalsAreToldOnce_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<int>("posted");
        QTest::addColumn<bool>("underWay");
        QTest::addColumn<QStringList>("atEnd");
        const QString full = QStringLiteral("refused:full");
        const QString readOnly = QStringLiteral("refused:read-only");
        QTest::newRow("nothing refused") << QStringList() << QStringList() << 0 << false << QStringList();
        QTest::newRow("one refusal, unsaved at the end")
            << QStringList{full, "tell"} << QStringList{"full"} << 1 << false << QStringList{"full"};
        QTest::newRow("ten occasions, one reason") << (QStringList(10, full) << "tell" << full << "tell")
                                                   << QStringList{"full"} << 1 << false << QStringList{"full"};
        QTest::newRow("landed before the end") << QStringList{full, "tell", full, "landed"} << QStringList{"full"}
                                               << 1 << false << QStringList();
        QTest::newRow("refused again after a landing")
            << QStringList{full, "tell", "landed", full, full, "tell"} << QStringList{"full", "full"} << 2 << false
            << QStringList{"full"};
        QTest::newRow("another reason") << QStringList{full, "tell", readOnly, "tell", full}
                                        << QStringList{"full", "read-only"} << 2 << false << QStringList{"full"};
        QTest::newRow("two reasons before the telling runs")
            << QStringList{full, readOnly, "tell"} << QStringList{"full|read-only"} << 1 << false
            << QStringList{"read-only"};
        QTest::newRow("landed before the telling runs")
            << QStringList{full, "landed", "tell"} << QStringList() << 1 << false << QStringList();
        QTest::newRow("landed, then refused, before the telling runs")
            << QStringList{full, "landed", readOnly, "tell"} << QStringList{"read-only"} << 1 << false
            << QStringList{"read-only"};
        QTest::newRow("the end's bound passed") << QStringList{"landed"} << QStringList() << 0 << true
                                                << QStringList{"late"};
        QTest::newRow("bound passed after a refusal") << QStringList{full, "tell"} << QStringList{"full"} << 1
                                                      << true << QStringList{"late"};
        QTest::newRow("telling runs after the end")
            << QStringList{full, "end", "tell"} << QStringList() << 1 << false << QStringList{"full"};
        QTest::newRow("refused after the end")
            << QStringList{"end", full, "tell", "unreadable"} << QStringList() << 0 << false << QStringList();
        QTest::newRow("landed after the end") << QStringList{full, "end", "landed"} << QStringList() << 1 << false
                                              << QStringList{"full"};
        QTest::newRow("unreadable, read by many") << QStringList(5, "unreadable") << QStringList{"unreadable"} << 0
                                                  << false << QStringList();
        QTest::newRow("unreadable again, read anew")
            << QStringList{"unreadable", "unreadable", "reading", "unreadable"}
            << QStringList{"unreadable", "unreadable"} << 0 << false << QStringList();
        QTest::newRow("unreadable, its writes refused")
            << QStringList{"unreadable", "refused:unread", "tell", "refused:unread", "unreadable"}
            << QStringList{"unreadable", "unread"} << 1 << false << QStringList{"unread"};
    }
    void refusalsAreToldOnce()
    {
        QFETCH(QStringList, events);
        QFETCH(QStringList, told);
        QFETCH(int, posted);
        QFETCH(bool, underWay);
        QFETCH(QStringList, atEnd);
        platform::StoreRefusals rule;
        QStringList said;
        int posts = 0;
        std::optional<QStringList> ended;
        for (const QString& e : events) {
            if (e == QLatin1String("landed")) {
                rule.landed();
            } else if (e == QLatin1String("tell")) {
                if (const QStringList reasons = rule.toTell(); !reasons.isEmpty())
                    said << reasons.join(QLatin1Char('|'));
            } else if (e == QLatin1String("unreadable")) {
                if (rule.unreadable())
                    said << e;
            } else if (e == QLatin1String("reading")) {
                rule.reading();
            } else if (e == QLatin1String("end")) {
                ended = rule.end(underWay, QStringLiteral("late"));
            } else if (rule.refused(e.mid(8))) {
                ++posts;
            }
        }
        QCOMPARE(said, told);
        QCOMPARE(posts, posted);
        QCOMPARE(ended ? *ended : rule.end(underWay, QStringLiteral("late")), atEnd);
    }

    // A refusal the disk answered, whose telling has not run when the next
    // write lands (the window busy meanwhile), is not told: the values are
    // on the disk by then.
    void refusalLandedBeforeItsTellingIsNotTold()
    {
        QVERIFY(landed());
        QList<QStringList> told;
        platform::setWriteFailureHandler([&told](const QStringList& reasons) { told << reasons; });
        const auto restore = qScopeGuard([] {
            refusewrites::refuseUnder(QString(), 0);
            platform::setWriteFailureHandler(nullptr);
        });
        const int before = refusewrites::refusals();
        refusewrites::refuseUnder(storeFolder(), ENOSPC);
        WriteInteger(CU, other, QStringLiteral("Untold"), 1);
        QVERIFY(landed());
        QCOMPARE(refusewrites::refusals(), before + 1);
        refusewrites::refuseUnder(QString(), 0);
        WriteInteger(CU, other, QStringLiteral("Untold"), 2);
        QVERIFY(landed());
        QCOMPARE(stored(other, QStringLiteral("Untold")), QStringLiteral("dword:00000002"));
        QCoreApplication::processEvents();
        QCOMPARE(told, QList<QStringList>());
    }

    // A write the disk refuses says why in the system's words: a full disk,
    // a read-only file system and a folder without rights each ask
    // something else of the user. Nothing of it stays beside the file.
    void refusalSaysWhy_data()
    {
        QTest::addColumn<int>("error");
        QTest::newRow("no space left") << ENOSPC;
        QTest::newRow("read-only file system") << EROFS;
        QTest::newRow("permission denied") << EACCES;
    }
    void refusalSaysWhy()
    {
        QFETCH(int, error);
        WriteInteger(CU, other, QStringLiteral("Why"), 0);
        QVERIFY(landed());
        QList<QStringList> told;
        {
            const auto refused = refusing(error, told);
            WriteInteger(CU, other, QStringLiteral("Why"), error);
            QVERIFY(landed());
            QTRY_VERIFY(!told.isEmpty());
        }
        const QString reason = QString::fromLocal8Bit(std::strerror(error));
        QCOMPARE(told, QList<QStringList>{{QStringLiteral("Unable to write the key store: %1.").arg(reason)}});
        QCOMPARE(QDir(storeFolder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(platform::userStoreFile()).fileName()});
        // The disk takes it again.
        WriteInteger(CU, other, QStringLiteral("Why"), 1);
        QVERIFY(landed());
        QCOMPARE(stored(other, QStringLiteral("Why")), QStringLiteral("dword:00000001"));
    }

    // What a refused write held goes with the next occasion, its values set
    // again as they stand (an Options Close with the same settings) or
    // nothing set at all, until a write lands; then an occasion that changes
    // nothing writes nothing again.
    void refusedValuesGoWithTheNextOccasion_data()
    {
        QTest::addColumn<bool>("setAgain");
        QTest::newRow("the same values") << true;
        QTest::newRow("nothing") << false;
    }
    void refusedValuesGoWithTheNextOccasion()
    {
        QFETCH(bool, setAgain);
        static int row = 0;
        const QString key = QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\Refused%1").arg(++row);
        const auto set = [&] {
            platform::KeyStoreWrites occasion;
            WriteString(CU, key, QStringLiteral("Path"), QStringLiteral("/home/u/Mine.xlsx"));
            WriteInteger(CU, key, QStringLiteral("Count"), 7);
            occasion.commit();
        };
        QVERIFY(landed());
        QList<QStringList> told;
        {
            const auto refused = refusing(ENOSPC, told);
            set();
            QVERIFY(landed());
            QTRY_VERIFY(!told.isEmpty());
        }
        QCOMPARE(stored(key, QStringLiteral("Count")), QString());
        StoreWrites rewrites(platform::userStoreFile());
        QVERIFY(rewrites.ok());
        if (setAgain) {
            set();
        } else {
            platform::KeyStoreWrites occasion;
            occasion.commit();
        }
        QVERIFY(landed());
        QCOMPARE(rewrites.count(), 1);
        QCOMPARE(stored(key, QStringLiteral("Path")), QStringLiteral("sz:/home/u/Mine.xlsx"));
        QCOMPARE(stored(key, QStringLiteral("Count")), QStringLiteral("dword:00000007"));
        set();
        QVERIFY(landed());
        QCOMPARE(rewrites.count(), 1);
        QCOMPARE(told.size(), 1);
    }

    // An occasion that changes nothing while a write is under way counts on
    // that write for its values (an exit just after the start): refused, it
    // goes again at once, and landed before the refusal's telling runs, the
    // refusal is not told.
    void occasionCountingOnARefusedWriteGoesAgain()
    {
        const QString key = QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\Counted");
        QVERIFY(landed());
        QList<QStringList> told;
        const auto restore = refusing(ENOSPC, told);
        // The disk takes 500 ms to refuse.
        refusewrites::refuseUnder(storeFolder(), ENOSPC, 500);
        const int before = refusewrites::refusals();
        WriteInteger(CU, key, QStringLiteral("A"), 1);
        QTRY_VERIFY(refusewrites::refusals() > before);
        {
            platform::KeyStoreWrites occasion;
            WriteInteger(CU, key, QStringLiteral("A"), 1);
            occasion.commit();
        }
        refusewrites::refuseUnder(QString(), 0);
        QVERIFY(landed());
        QCOMPARE(stored(key, QStringLiteral("A")), QStringLiteral("dword:00000001"));
        QCoreApplication::processEvents();
        QCOMPARE(told.size(), 0);
    }

    // A write the disk refuses (the store's folder cannot be made: a file
    // stands in its place, which even root cannot write through) is told
    // once it is known, on the loop's thread, one telling for the writes
    // refused meanwhile; the values stay as set for the reads, and the next
    // write the disk takes brings them.
    void refusedWriteIsTold()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        QList<QStringList> told;
        bool onLoopThread = true;
        platform::setWriteFailureHandler([&](const QStringList& reasons) {
            told << reasons;
            onLoopThread = onLoopThread && QThread::currentThread() == qApp->thread();
        });
        const auto restore = qScopeGuard([&] {
            platform::setWriteFailureHandler(nullptr);
            qputenv("XDG_CONFIG_HOME", config);
        });
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        const QString folder = QFileInfo(platform::userStoreFile()).absolutePath();
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        WriteInteger(CU, other, QStringLiteral("Kept"), 2);
        {
            platform::KeyStoreWrites occasion;
            WriteString(CU, other, QStringLiteral("New"), QStringLiteral("x"));
            occasion.commit();
        }
        QVERIFY(landed());
        QCOMPARE(ReadInteger(CU, other, QStringLiteral("Kept"), 0), 2);
        QCOMPARE(ReadString(CU, other, QStringLiteral("New"), QString()), QStringLiteral("x"));
        QTRY_VERIFY(!told.isEmpty());
        QCoreApplication::processEvents();
        QVERIFY(onLoopThread);
        QCOMPARE(told.size(), 1);
        QVERIFY(told[0].size() == 1 || told[0].size() == 2);
        for (const QString& reason : told[0])
            QCOMPARE(reason, QStringLiteral("Unable to create the key store folder: %1.")
                                 .arg(QString::fromLocal8Bit(std::strerror(ENOTDIR))));
        QVERIFY(QFileInfo(folder).isFile());

        QVERIFY(QFile::remove(folder));
        WriteInteger(CU, other, QStringLiteral("Later"), 1);
        QVERIFY(landed());
        QSettings s(platform::userStoreFile(), QSettings::IniFormat);
        const QString group = QStringLiteral("Software/Kelvane/Tarvo ZOL Lumo/Other/");
        QCOMPARE(s.value(group + "Kept").toString(), QStringLiteral("dword:00000002"));
        QCOMPARE(s.value(group + "New").toString(), QStringLiteral("sz:x"));
        QCOMPARE(s.value(group + "Later").toString(), QStringLiteral("dword:00000001"));
        QCoreApplication::processEvents();
        QCOMPARE(told.size(), 1);
    }

    void machineKeysAreReadOnly()
    {
        QVERIFY_THROWS_EXCEPTION(RegistryError,
                                 WriteString(RootKey::ClassesRoot, QStringLiteral("Excel.Application\\CurVer"), QString(), QStringLiteral("x")));
    }

    void machineKeysFile()
    {
        QTemporaryDir tmp;
        const QString file = tmp.path() + "/machine.ini";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
        f.write("; a test machine\n"
                "[HKEY_CLASSES_ROOT\\Excel.Application\\CurVer]\n"
                "@=Excel.Application.11\n"
                "[HKEY_CLASSES_ROOT\\Installer\\Products\\00002109020090400000000000F01FEC]\n"
                "ProductName=Compatibility Pack\n"
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Broken]\n"
                "Value=!error\n");
        f.close();
        platform::MachineKeyTable table;
        QVERIFY(table.load(file));
        platform::setMachineKeys(&table);
        QCOMPARE(ReadString(RootKey::ClassesRoot, QStringLiteral("excel.application\\curver"), QString(), QString()),
                 QStringLiteral("Excel.Application.11"));
        QVERIFY(ValueExists(RootKey::ClassesRoot, QStringLiteral("Installer\\Products\\00002109020090400000000000F01FEC"),
                            QStringLiteral("ProductName")));
        QVERIFY(!ValueExists(RootKey::ClassesRoot, QStringLiteral("Excel.Application\\CurVer"), QStringLiteral("Other")));
        QCOMPARE(ReadString(RootKey::ClassesRoot, QStringLiteral("NoSuchKey"), QString(), QStringLiteral("def")),
                 QStringLiteral("def"));
        QVERIFY_THROWS_EXCEPTION(RegistryError,
                                 ReadString(RootKey::LocalMachine, QStringLiteral("SOFTWARE\\Broken"), QStringLiteral("Value"), QString()));
        platform::setMachineKeys(nullptr);
    }

    void synthesisedMachineKeys()
    {
        // Without a file, the office present on this machine reads as the newest version.
        qunsetenv("ZOLL_MACHINE_KEYS");
        const QString curVer = ReadString(RootKey::ClassesRoot, QStringLiteral("Excel.Application\\CurVer"), QString(), QString());
        if (QFileInfo::exists(platform::sofficePath()))
            QCOMPARE(curVer, QStringLiteral("Excel.Application.15"));
        else
            QCOMPARE(curVer, QString());
        QVERIFY(!ValueExists(RootKey::ClassesRoot, QStringLiteral("Installer\\Products\\00002109020090400000000000F01FEC"),
                             QStringLiteral("ProductName")));
    }
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
