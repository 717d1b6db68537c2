/*
 * Tests the TzyUP preferences object against the platform key store, starting each test from a
 * deleted store file with a Recorder standing in for message boxes, so prompts are captured rather
 * than shown. A macro-built table of 25 preferences gives each one's getter, setter, default and a
 * second value, so tests can loop over every preference for defaults, round trips, clamping and
 * recovery from bad values. Fault cases install a store that throws on every read and write, or
 * make the store file unreadable, and check the box text and that defaults are kept. cleanup
 * resets the prompter, key store and extension source so the next test starts plain.
 */
#include "KeyStore.h"
#include "REG_Utils.h"
#include "RefuseReads.h"
#include "StdDlg.h"
#include "zyAD.h"
#include "zyUIL.h"
#include "zyUP.h"

#include <QScopeGuard>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace {

constexpr auto CU = platform::RootKey::CurrentUser;
// The key TzyUP's values live under; tests write raw values here to feed Load and read them back
// to see what Save wrote.
const QString kKey = QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\UP");

// Every preference: how to read and set it, its default and another value.
struct Pref {
    // Also the value name in the store, as the read in defaultsOnEmptyStoreAreWrittenBack uses it.
    QString name;
    std::function<QVariant(const TzyUP&)> get;
    std::function<void(TzyUP&, const QVariant&)> set;
    // What Load gives on an empty store; other always differs from it, so a value that was dropped
    // shows up as the default.
    QVariant def;
    QVariant other;
    // True when the store holds the value as a String rather than a DWord, even where the
    // accessors use an int, as DefaultXLExtn does.
    bool isText = false;
};

// For example BOOL_PREF(ShowHints) reads u.ShowHints(), writes through u.SetShowHints(bool),
// defaults to true and uses false as its other value.
#define BOOL_PREF(N) \
    Pref{QStringLiteral(#N), [](const TzyUP& u) { return QVariant(u.N()); }, \
         [](TzyUP& u, const QVariant& v) { u.Set##N(v.toBool()); }, true, false}
#define INT_PREF(N, DEF, OTHER) \
    Pref{QStringLiteral(#N), [](const TzyUP& u) { return QVariant(u.N()); }, \
         [](TzyUP& u, const QVariant& v) { u.Set##N(v.toInt()); }, DEF, OTHER}

// Built once on first call; defaultsOnEmptyStoreAreWrittenBack checks the size of 25 (17 flags, 5
// numbers, 3 texts) so an entry added or lost is noticed.
const QList<Pref>& prefs()
{
    static const QList<Pref> list = {
        BOOL_PREF(AutoAlignBrowseFld), BOOL_PREF(AutoAlignBrowseVal), BOOL_PREF(AutoAlignBrowseWS),
        BOOL_PREF(AutoSizeBrowseFld), BOOL_PREF(AutoSizeBrowseVal), BOOL_PREF(AutoSizeBrowseWS),
        BOOL_PREF(AutoSizeCfgErr), BOOL_PREF(AutoSizeSummary), BOOL_PREF(AutoSizeDSM),
        BOOL_PREF(AutoSizeDSF),
        INT_PREF(DefaultTFDDLItemIndex, 1, 4),
        Pref{QStringLiteral("DefaultTFOther"), [](const TzyUP& u) { return QVariant(u.GetDefaultTFOther()); },
             [](TzyUP& u, const QVariant& v) { u.SetDefaultTFOther(v.toString()); },
             QString(), QStringLiteral("/data/Mine.xlsx"), true},
        INT_PREF(DefaultOFFolderDDLItemIndex, 2, 3),
        Pref{QStringLiteral("DefaultOFFolderOther"), [](const TzyUP& u) { return QVariant(u.GetDefaultOFFolderOther()); },
             [](TzyUP& u, const QVariant& v) { u.SetDefaultOFFolderOther(v.toString()); },
             QString(), QStringLiteral("/data/Out/"), true},
        Pref{QStringLiteral("DefaultXLExtn"), [](const TzyUP& u) { return QVariant(u.DefaultXLExtn()); },
             [](TzyUP& u, const QVariant& v) { u.SetDefaultXLExtn(v.toInt()); }, 0, 2, true},
        INT_PREF(HintHidePause, 2500, 4000),
        INT_PREF(HintPause, 500, 0),
        BOOL_PREF(ImportTaskFldDesc),
        INT_PREF(ImportTaskFldValueCount, 3, 5),
        BOOL_PREF(ShowToolBarCaptions), BOOL_PREF(ShowHints), BOOL_PREF(PromptOnCreateOFFolder),
        BOOL_PREF(PromptOnOverwriteOF), BOOL_PREF(PromptOnProcess), BOOL_PREF(PromptOnExit),
    };
    return list;
}

// Linear search by name; an unknown name stops the run through qFatal instead of returning an
// empty entry.
const Pref& pref(const QString& name)
{
    for (const Pref& p : prefs())
        if (p.name == name)
            return p;
    qFatal("no preference %s", qPrintable(name));
}

// Keeps every request and answers as if its third button were pressed; each request must therefore
// carry at least three buttons.
class Recorder : public StdDlg::IPrompter {
public:
    StdDlg::Answer prompt(const StdDlg::Request& r) override
    {
        requests << r;
        return {r.buttons[2].modalResult, false};
    }
    QList<StdDlg::Request> requests;
};

// A store that refuses every write and every read.
class BrokenStore : public platform::IKeyStore {
public:
    // Reports the key as present so that failures come from read, not from a missing key.
    bool keyExists(platform::RootKey, const QString&) override { return true; }
    platform::RegValue read(platform::RootKey, const QString&, const QString&) override
    {
        throw platform::RegistryError("The key store cannot be read.");
    }
    void write(platform::RootKey, const QString&, const QString&, const platform::RegValue&) override
    {
        throw platform::RegistryError("Access is denied.");
    }
};

// The last write lands first, or it would bring the file back.
bool clearStore()
{
    // Waits up to 30 seconds; false means a write was still pending, which init turns into a
    // failure.
    const bool landed = platform::keyStore().waitForWrites(QDeadlineTimer(30000));
    QFile::remove(platform::userStoreFile());
    return landed;
}

} // namespace

class TestPrefs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitUILs(); }
    void init()
    {
        // The store is emptied before the recorder is installed, so no earlier prompt leaks into
        // this test's requests.
        QVERIFY(clearStore());
        m_rec.requests.clear();
        StdDlg::setPrompter(&m_rec);
        // No extension source: getters fall back to their own choice, which
        // defaultFolderAndExtension expects as ".xlsx".
        TzyUP::SetXLExtnSource(nullptr);
    }
    void cleanup()
    {
        StdDlg::setPrompter(nullptr);
        // failingStoreIsReported installs a local BrokenStore that is destroyed once the test
        // returns, so the pointer must be cleared here before any later use.
        platform::setKeyStore(nullptr);
        TzyUP::SetXLExtnSource(nullptr);
    }

    void defaultsOnEmptyStoreAreWrittenBack()
    {
        QCOMPARE(prefs().size(), 25);
        TzyUP up;
        // An empty store is not an error: Load returns true and no box is shown.
        QVERIFY(up.Load());
        QVERIFY(up.Save());
        QVERIFY(m_rec.requests.isEmpty());
        for (const Pref& p : prefs()) {
            QCOMPARE(p.get(up), p.def);
            const platform::RegValue v = platform::keyStore().read(CU, kKey, p.name);
            QCOMPARE(v.type, p.isText ? platform::ValueType::String : platform::ValueType::DWord);
        }
        // The extension code 0 is saved as the text "Auto", not as a number.
        QCOMPARE(REG_Utils::ReadString(CU, kKey, QStringLiteral("DefaultXLExtn"), QString()), QStringLiteral("Auto"));
        QCOMPARE(REG_Utils::ReadInteger(CU, kKey, QStringLiteral("HintHidePause"), 0), 2500);
    }

    void roundTripOfEveryPreference()
    {
        {
            // Scoped so the writer is destroyed before loading; back can only get its values from
            // the store.
            TzyUP up;
            for (const Pref& p : prefs())
                p.set(up, p.other);
            QVERIFY(up.Save());
        }
        TzyUP back;
        QVERIFY(back.Load());
        for (const Pref& p : prefs())
            QVERIFY2(p.get(back) == p.other, qPrintable(p.name));
        QVERIFY(m_rec.requests.isEmpty());
    }

    void numbersAreBroughtIntoRange_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("loaded");
        // outside below zero marks a clamped range; otherwise it is the default a choice list
        // falls back to.
        const struct { const char* name; int low, high, outside; } ranges[] = {
            {"HintHidePause", 1000, 5000, -1},
            {"HintPause", 0, 2000, -1},
            {"ImportTaskFldValueCount", 0, 5, -1},
            {"DefaultTFDDLItemIndex", 0, 4, 1},
            {"DefaultOFFolderDDLItemIndex", 0, 3, 2},
        };
        for (const auto& r : ranges) {
            // Clamped ranges take the nearest end; choices take their default.
            const int below = r.outside < 0 ? r.low : r.outside;
            const int above = r.outside < 0 ? r.high : r.outside;
            QTest::addRow("%s low", r.name) << r.name << r.low << r.low;
            QTest::addRow("%s high", r.name) << r.name << r.high << r.high;
            QTest::addRow("%s below", r.name) << r.name << r.low - 1 << below;
            QTest::addRow("%s above", r.name) << r.name << r.high + 1 << above;
        }
        QTest::newRow("HintHidePause 900") << "HintHidePause" << 900 << 1000;
        QTest::newRow("HintHidePause 99999") << "HintHidePause" << 99999 << 5000;
        QTest::newRow("template choice 7") << "DefaultTFDDLItemIndex" << 7 << 1;
    }
    void numbersAreBroughtIntoRange()
    {
        QFETCH(QString, name);
        QFETCH(int, stored);
        QFETCH(int, loaded);
        // Written straight to the store, past the setters, so only Load's range check applies.
        REG_Utils::WriteInteger(CU, kKey, name, stored);
        TzyUP up;
        QVERIFY(up.Load());
        QCOMPARE(pref(name).get(up).toInt(), loaded);
        // The setters clamp too, not only the load.
        TzyUP direct;
        pref(name).set(direct, stored);
        QCOMPARE(pref(name).get(direct).toInt(), loaded);
    }

    void textsAreNormalised_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("loaded");
        QTest::addColumn<QString>("savedBack");
        // "XLSX " is trimmed and matched case-free to code 2, then saved lower-case; an unknown
        // "csv" becomes code 0, saved as "Auto".
        QTest::newRow("extension capitals and blank") << "DefaultXLExtn" << "XLSX " << QVariant(2) << "xlsx";
        QTest::newRow("extension xls") << "DefaultXLExtn" << "xls" << QVariant(1) << "xls";
        QTest::newRow("extension csv") << "DefaultXLExtn" << "csv" << QVariant(0) << "Auto";
        QTest::newRow("folder gets its slash") << "DefaultOFFolderOther" << " /data/Out " << QVariant("/data/Out/") << "/data/Out/";
        QTest::newRow("blank folder stays empty") << "DefaultOFFolderOther" << "   " << QVariant(QString()) << "";
        QTest::newRow("template trimmed") << "DefaultTFOther" << "\t/t/a.xls " << QVariant("/t/a.xls") << "/t/a.xls";
    }
    void textsAreNormalised()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(QVariant, loaded);
        QFETCH(QString, savedBack);
        REG_Utils::WriteString(CU, kKey, name, stored);
        TzyUP up;
        QVERIFY(up.Load());
        // Compared as strings so the int code 2 matches "2".
        QCOMPARE(pref(name).get(up).toString(), loaded.toString());
        QVERIFY(up.Save());
        // The "?" fallback tells a missing value from a saved empty one, which the blank-folder
        // row expects as "".
        QCOMPARE(REG_Utils::ReadString(CU, kKey, name, QStringLiteral("?")), savedBack);
    }

    // One value of the wrong type must not cost the user the other settings:
    // it takes its own default, the rest load, and the save repairs it.
    void wrongTypedValueKeepsTheOthers()
    {
        {
            // Every value set to its other first, so a broken value falling back to def stands
            // apart from the rest.
            TzyUP up;
            for (const Pref& p : prefs())
                p.set(up, p.other);
            QVERIFY(up.Save());
        }
        REG_Utils::WriteString(CU, kKey, QStringLiteral("AutoAlignBrowseFld"), QStringLiteral("yes"));
        REG_Utils::WriteString(CU, kKey, QStringLiteral("HintPause"), QStringLiteral("fast"));
        // Two texts where numbers belong and a number where text belongs.
        REG_Utils::WriteInteger(CU, kKey, QStringLiteral("DefaultTFOther"), 7);

        TzyUP up;
        // Load reports failure but still loads every value it could read.
        QVERIFY(!up.Load());
        const QStringList broken = {"AutoAlignBrowseFld", "HintPause", "DefaultTFOther"};
        for (const Pref& p : prefs())
            QVERIFY2(p.get(up) == (broken.contains(p.name) ? p.def : p.other), qPrintable(p.name));

        QCOMPARE(m_rec.requests.size(), 1);
        const StdDlg::Request& box = m_rec.requests.first();
        QCOMPARE(box.level, int(StdDlg::Critical));
        QCOMPARE(box.lines.mid(0, 4), QStringList({QStringLiteral(" Unable to read from the settings file %1. ").arg(platform::userStoreFile()), "",
                                                   " Please ensure the file and its folder can be read. ", ""}));
        // One box for all three faults: four header lines, then one Details line per broken value,
        // seven in all.
        QCOMPARE(box.lines.size(), 4 + broken.size());
        for (int n = 4; n < box.lines.size(); ++n)
            QVERIFY(box.lines[n].startsWith(QStringLiteral(" Details: ")));
        QCOMPARE(box.buttons[2].modalResult, int(StdDlg::mrOk));

        // The start-up's save writes the repaired values; the next load is clean.
        QVERIFY(up.Save());
        m_rec.requests.clear();
        TzyUP again;
        QVERIFY(again.Load());
        QVERIFY(m_rec.requests.isEmpty());
        // HintPause was broken so it holds its default; HintHidePause kept the saved 4000.
        QCOMPARE(again.HintPause(), 500);
        QCOMPARE(again.HintHidePause(), 4000);
    }

    void failingStoreIsReported()
    {
        BrokenStore broken;
        platform::setKeyStore(&broken);
        TzyUP up;
        // 100 lies inside HintPause's range, so getting 500 after Load shows the failed load reset
        // it rather than clamped it.
        up.SetHintPause(100);
        QVERIFY(!up.Load());
        QCOMPARE(up.HintPause(), 500); // every value back to its default
        QCOMPARE(m_rec.requests.size(), 1);
        // Reading fails once for the whole load, giving the four header lines plus one details
        // line.
        QCOMPARE(m_rec.requests[0].lines.size(), 5); // one details line, not 25
        QCOMPARE(m_rec.requests[0].lines[4], QStringLiteral(" Details: The key store cannot be read. "));
        // Save fails too, with a second box worded for writing.
        QVERIFY(!up.Save());
        QCOMPARE(m_rec.requests.size(), 2);
        QCOMPARE(m_rec.requests[1].lines,
                 QStringList({QStringLiteral(" Unable to write to the settings file %1. ").arg(platform::userStoreFile()), "",
                              " Please ensure the file and its folder can be written. ", "",
                              " Details: Access is denied. "}));
    }

    // A settings file the user cannot read (mode 000; root, whom the mode
    // does not stop, meets the refusal of refuse_reads.cpp): the load's box
    // names the file, the system's reason and what follows (the defaults,
    // no change saved to the file until it can be read), with the error
    // icon and one OK; the preferences keep their defaults.
    void unreadableFileIsReported()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        // Restores the environment and lifts the refusal even when a check returns early.
        const auto restore = qScopeGuard([&] {
            refusereads::refuseReading(QString(), 0);
            qputenv("XDG_CONFIG_HOME", config);
        });
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        const QString file = platform::userStoreFile();
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file holds HintPause as 0x3e8 (1000); getting 500 below shows none of it was
            // read.
            f.write("[Software/Kelvane/Tarvo%20ZOL%20Lumo/UP]\nHintPause=\"dword:000003e8\"\n");
        }
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0), 0);
        // The mode alone does not stop root, so reads of this path are also refused with EACCES.
        refusereads::refuseReading(file, EACCES);

        TzyUP up;
        QVERIFY(!up.Load());
        QCOMPARE(up.HintPause(), 500);
        QCOMPARE(m_rec.requests.size(), 1);
        const StdDlg::Request& box = m_rec.requests.first();
        QCOMPARE(box.level, int(StdDlg::Critical));
        QCOMPARE(box.lines, QStringList({QStringLiteral(" Unable to read from the settings file %1. ").arg(file), "",
                                         " Please ensure the file and its folder can be read. ", "",
                                         QStringLiteral(" Details: Unable to read the key store: %1. The program goes"
                                                        " on with its defaults, and will not save changes to the file"
                                                        " until it can be read. ")
                                             .arg(QString::fromLocal8Bit(std::strerror(EACCES)))}));
        // Only the third button, OK, is shown.
        QVERIFY(!box.buttons[0].visible);
        QVERIFY(!box.buttons[1].visible);
        QVERIFY(box.buttons[2].visible);
        QCOMPARE(box.buttons[2].modalResult, int(StdDlg::mrOk));
    }

    void extensionCodes()
    {
        TzyUP up;
        // Returns false when the code is accepted and true when it is refused, as with 3 and -1,
        // which leave xeXLS in place.
        QVERIFY(!up.SetDefaultXLExtn(TzyUP::xeXLS));
        QVERIFY(up.SetDefaultXLExtn(3)); // refused
        QVERIFY(up.SetDefaultXLExtn(-1));
        QCOMPARE(up.DefaultXLExtn(), int(TzyUP::xeXLS));
        QVERIFY(TzyUP::IsInvalidXLExtn(3));
        QVERIFY(!TzyUP::IsInvalidXLExtn(0));
        // An unknown code such as 9 is named "Auto".
        QCOMPARE(TzyUP::XLExtnToStr(9), QStringLiteral("Auto"));
    }

    void defaultTemplateFile_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("expected");
        const QString base = TzyAD::GetAppFolder() + "Templates/Tarvo_ZOL_Lumo_Template";
        // Choice 0 gives no file, 1 follows the installed extension case-free, 2 and 3 fix the
        // extension whatever is installed, 4 takes DefaultTFOther.
        QTest::newRow("none") << 0 << "xls" << "";
        QTest::newRow("auto, xls installed") << 1 << "XLS" << base + ".xls";
        QTest::newRow("auto, xlsx installed") << 1 << "xlsx" << base + ".xlsx";
        QTest::newRow("xls") << 2 << "xlsx" << base + ".xls";
        QTest::newRow("xlsx") << 3 << "xls" << base + ".xlsx";
        QTest::newRow("other") << 4 << "xls" << "/t/Own.xlsx";
    }
    void defaultTemplateFile()
    {
        QFETCH(int, choice);
        QFETCH(QString, installed);
        QFETCH(QString, expected);
        // installed is captured by value: the source is only reset in cleanup, after this
        // function's locals are gone.
        TzyUP::SetXLExtnSource([installed] { return installed; });
        TzyUP up;
        up.SetDefaultTFDDLItemIndex(choice);
        up.SetDefaultTFOther(QStringLiteral("/t/Own.xlsx"));
        QCOMPARE(up.GetDefaultTemplateFile(), expected);
        QVERIFY(up.GetTemplateXLS().startsWith(qEnvironmentVariable("ZOL_PROGRAM_DIR")));
    }

    void defaultFolderAndExtension()
    {
        TzyUP up;
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/";
        const QString desk = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + "/";
        QCOMPARE(up.GetDefaultOFFolder(), docs);
        up.SetDefaultOFFolderDDLItemIndex(TzyUP::ofDesktop);
        QCOMPARE(up.GetDefaultOFFolder(), desk);
        up.SetDefaultOFFolderDDLItemIndex(TzyUP::ofNone);
        QCOMPARE(up.GetDefaultOFFolder(), QString());
        up.SetDefaultOFFolderOther(QStringLiteral("/o"));
        up.SetDefaultOFFolderDDLItemIndex(TzyUP::ofOther);
        // A chosen folder of "/o" is given its trailing slash.
        QCOMPARE(up.GetDefaultOFFolder(), QStringLiteral("/o/"));

        QCOMPARE(up.GetDefaultXLExtnDot(), QStringLiteral(".xlsx")); // no spreadsheet layer yet
        TzyUP::SetXLExtnSource([] { return QStringLiteral("xls"); });
        // With a source set, the automatic choice follows it; an explicit xeXLSX then overrides
        // it.
        QCOMPARE(up.GetDefaultXLExtnDot(), QStringLiteral(".xls"));
        up.SetDefaultXLExtn(TzyUP::xeXLSX);
        QCOMPARE(up.GetDefaultXLExtnDot(), QStringLiteral(".xlsx"));
    }

    void resetAllAutoFlagsLeavesTheGrids()
    {
        TzyUP up;
        for (const Pref& p : prefs())
            if (p.name.startsWith(QLatin1String("AutoSize")) || p.name.startsWith(QLatin1String("AutoAlign")))
                p.set(up, false);
        // Eight of the ten flags come back on; AutoSizeDSM and AutoSizeDSF stay as they were set,
        // off.
        up.SetAllAutoSize();
        up.SetAllAutoAlign();
        for (const Pref& p : prefs())
            if (p.name.startsWith(QLatin1String("AutoSize")) || p.name.startsWith(QLatin1String("AutoAlign")))
                QCOMPARE(p.get(up).toBool(), p.name != "AutoSizeDSM" && p.name != "AutoSizeDSF");
    }

private:
    // Held by the test object so the pointer given to StdDlg::setPrompter in init stays valid
    // until cleanup clears it.
    Recorder m_rec;
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestPrefs)
#include "tst_prefs.moc"
