// Writing and saving workbooks through the LibreOffice backend, against a real
// headless server (one for the whole executable); every result is checked
// in the saved file, reopened. An Output File kept behind a link is saved
// where the link leads.
#include "LoBackend.h"
#include "LoOffice.h"
#include "LoText.h"
#include "lo_fixtures.h"

#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace css;

// Registers XLSaveFormat with Qt's meta-type system, so it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(XLSaveFormat)

namespace {

// Returns at most the first eight bytes of the file, or an empty array when it cannot be opened,
// so a missing file fails both format checks below.
QByteArray head(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(8);
}

// A zip archive, the container of .xlsx, begins with the local-file-header signature "PK\x03\x04";
// an empty head never matches.
bool isZip(const QString& path) { return head(path).startsWith("PK\x03\x04"); }
// Compares all eight bytes with the signature of an OLE2 compound file, the container of .xls; a
// shorter file never matches.
bool isOle2(const QString& path) { return head(path) == QByteArray::fromHex("D0CF11E0A1B11AE1"); }

// SHA-256 of the whole file, or empty when it cannot be opened; used to show that a file was left
// byte for byte as it was.
QByteArray digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Hidden files in the folder whose names begin with ".~"; every save test expects none beside the
// target after the save, whether the save succeeded or failed.
QStringList strays(const QString& folder)
{
    return QDir(folder).entryList(QStringList{".~*"}, QDir::Files | QDir::Hidden);
}

} // namespace

// The backend is started once in initTestCase and quit in cleanupTestCase; each test opens its own
// workbook and ends with closeWorkbook(false), so the next test starts with none open.
class TstLoWrite : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void valuesTextsNumbersColours_data();
    void valuesTextsNumbersColours();
    void insertedRowsExtendTheChart_data();
    void insertedRowsExtendTheChart();
    void deleteRows();
    void saveFormats_data();
    void saveFormats();
    void failedSaves_data();
    void failedSaves();
    void savedBehindALink_data();
    void savedBehindALink();
    void columnOfWrongSize();

private:
    // Opens a fixture with empty passwords and the last flag set, then reads the used range of
    // "Chart Data", the sheet every test here writes and checks.
    void openTemplate(const QString& file);
    // The running server, reached through the backend; usable only between initTestCase and
    // cleanupTestCase.
    lo::Office& office() { return *m_backend->server(); }

    std::unique_ptr<lo::Backend> m_backend;
    // Holds the generated fixtures and every saved file, and is removed with the test object.
    QTemporaryDir m_tmp;
    // Folder of the template fixtures, made once through the server in initTestCase.
    QString m_fixtures;
};

void TstLoWrite::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    m_backend = std::make_unique<lo::Backend>();
    // The backend must be started before fixtures() runs, since the fixtures are made through this
    // server's desktop.
    m_backend->start();
    m_fixtures = lofix::fixtures(office().desktop(), m_tmp.filePath("fixtures"));
}

void TstLoWrite::cleanupTestCase()
{
    // The server is quit before the backend object is destroyed.
    m_backend->quit();
    m_backend.reset();
}

void TstLoWrite::openTemplate(const QString& file)
{
    m_backend->openWorkbook(m_fixtures + '/' + file, QString(), QString(), true);
    m_backend->usedRange("Chart Data");
}

void TstLoWrite::valuesTextsNumbersColours_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<XLSaveFormat>("format");
    QTest::addColumn<QString>("out");
    QTest::newRow("xlsx") << "template.xlsx" << XLSaveFormat::Xlsx << "written.xlsx";
    QTest::newRow("xls") << "template.xls" << XLSaveFormat::Xls << "written.xls";
}

void TstLoWrite::valuesTextsNumbersColours()
{
    QFETCH(QString, file);
    QFETCH(XLSaveFormat, format);
    QFETCH(QString, out);
    const QString templ = m_fixtures + '/' + file;
    // Taken before the template is opened, so the comparison at the end shows that opening it and
    // saving elsewhere left it unchanged.
    const QByteArray before = digest(templ);
    openTemplate(file);
    // Rows 8 to 13 inclusive are six rows, one for each of the six cells. "=1+2" is stored as
    // text, not a formula, "00123" keeps its zeros, and both the empty cell and the empty text
    // leave the cell empty.
    m_backend->writeColumn("D", 8, 13,
                           XLColumn{XLCell::fromNumber(1.5), XLCell::fromText("=1+2"), XLCell::empty(),
                                    XLCell::fromText("00123"), XLCell::fromNumber(41640), XLCell::fromText("")});
    m_backend->writeColumn("E", 8, 8, XLColumn{XLCell::fromText("one")});
    // Text that looks like a formula or a number is stored as text: F1 is checked as TEXT holding
    // "=SUM(1;2)", and F2 holding "12" is TEXT too.
    m_backend->writeCellText("F1", "=SUM(1;2)");
    m_backend->writeCellText("F2", "12");
    m_backend->writeCellText("F3", "Project \"Alpha\"");
    m_backend->writeCellText("B8", ""); // clears the cell
    m_backend->writeCellNumber("F4", 1234.5);
    // Lower-case "f5" names the same cell as F5, as the value check below shows.
    m_backend->writeCellNumber("f5", -0.25);
    // Colours go in as 0xBBGGRR and come back from the sheet as 0xRRGGBB: 255 (0x0000FF) reads as
    // 0xFF0000, 0xFF0000 as 0x0000FF, and 0x00FFFF as 0xFFFF00; grey, black and white read the
    // same either way.
    m_backend->setFontColor("F1", 255);            // red
    m_backend->setFontColor("F2", 0xFF0000);       // blue
    m_backend->setInteriorColor("F3", 0xC0C0C0);   // silver
    m_backend->setInteriorColor("F4", 0x00FFFF);   // yellow
    m_backend->setFontColor("F5", 0);
    m_backend->setInteriorColor("F5", 0xFFFFFF);
    const QString path = m_tmp.filePath(out);
    m_backend->saveAs(path, format);
    m_backend->closeWorkbook(false);
    QCOMPARE(digest(templ), before); // the template is never written

    // The saved file is loaded straight through the office desktop rather than the backend, so
    // each check reads what was written to the disk.
    auto doc = lofix::load(office().desktop(), path);
    auto s = lofix::sheet(doc, "Chart Data");
    // getCellRangeByName on one address gives a one-cell range, whose cell (0, 0) is that address.
    auto type = [&](const char* a1) {
        return s->getCellRangeByName(OUString::createFromAscii(a1))->getCellByPosition(0, 0)->getType();
    };
    auto value = [&](const char* a1) {
        return s->getCellRangeByName(OUString::createFromAscii(a1))->getCellByPosition(0, 0)->getValue();
    };
    QCOMPARE(type("D8"), table::CellContentType_VALUE);
    QCOMPARE(value("D8"), 1.5);
    QCOMPARE(type("D9"), table::CellContentType_TEXT);
    QCOMPARE(lofix::cellString(s, "D9"), QStringLiteral("=1+2"));
    QCOMPARE(type("D10"), table::CellContentType_EMPTY);
    QCOMPARE(type("D11"), table::CellContentType_TEXT);
    QCOMPARE(lofix::cellString(s, "D11"), QStringLiteral("00123"));
    QCOMPARE(value("D12"), 41640.0);
    QCOMPARE(type("D13"), table::CellContentType_EMPTY);
    QCOMPARE(lofix::cellString(s, "E8"), QStringLiteral("one"));
    QCOMPARE(type("F1"), table::CellContentType_TEXT);
    QCOMPARE(lofix::cellString(s, "F1"), QStringLiteral("=SUM(1;2)"));
    QCOMPARE(type("F2"), table::CellContentType_TEXT);
    QCOMPARE(lofix::cellString(s, "F3"), QStringLiteral("Project \"Alpha\""));
    QCOMPARE(type("B8"), table::CellContentType_EMPTY);
    QCOMPARE(value("F4"), 1234.5);
    QCOMPARE(value("F5"), -0.25);
    QCOMPARE(lofix::cellInt(s, "F1", "CharColor"), 0xFF0000); // red is red
    QCOMPARE(lofix::cellInt(s, "F2", "CharColor"), 0x0000FF);
    QCOMPARE(lofix::cellInt(s, "F3", "CellBackColor"), 0xC0C0C0);
    QCOMPARE(lofix::cellInt(s, "F4", "CellBackColor"), 0xFFFF00);
    QCOMPARE(lofix::cellInt(s, "F5", "CharColor"), 0x000000);
    QCOMPARE(lofix::cellInt(s, "F5", "CellBackColor"), 0xFFFFFF);
    lofix::close(doc);
}

void TstLoWrite::insertedRowsExtendTheChart_data()
{
    // Reuses the xlsx and xls rows, output names included; the saved files get a "chart-" prefix.
    valuesTextsNumbersColours_data();
}

void TstLoWrite::insertedRowsExtendTheChart()
{
    QFETCH(QString, file);
    QFETCH(XLSaveFormat, format);
    QFETCH(QString, out);
    openTemplate(file);
    // Rows 9 to 20 inclusive are twelve rows. The chart's range, A7:B10 in the template
    // (deleteRows leaves it one row shorter), grows to A7:B22, and row 9 moves to row 21.
    m_backend->insertRows(9, 20);
    const QString path = m_tmp.filePath("chart-" + out);
    m_backend->saveAs(path, format);
    m_backend->closeWorkbook(false);
    auto doc = lofix::load(office().desktop(), path);
    auto s = lofix::sheet(doc, "Chart Data");
    QCOMPARE(lofix::chartRanges(s), QStringList{"A7:B22"});
    // Row 9 went down to row 21; the new rows are empty but keep the date
    // format of the row above.
    QCOMPARE(lofix::cellString(s, "B21"), QStringLiteral("20"));
    QCOMPARE(lofix::cellString(s, "B9"), QString());
    // A number written into an inserted row shows the format the row took: 41650 is displayed as a
    // date.
    s->getCellRangeByName("A9")->getCellByPosition(0, 0)->setValue(41650);
    QCOMPARE(lofix::cellString(s, "A9"), QStringLiteral("11-Jan-2014"));
    lofix::close(doc);
}

void TstLoWrite::deleteRows()
{
    openTemplate("template.xlsx");
    // Deleting row 9 alone moves row 10 up, so B9 then holds "30", and the chart's range shrinks
    // from A7:B10 to A7:B9.
    m_backend->deleteRows(9, 9);
    const QString path = m_tmp.filePath("deleted.xlsx");
    m_backend->saveAs(path, XLSaveFormat::Xlsx);
    m_backend->closeWorkbook(false);
    auto doc = lofix::load(office().desktop(), path);
    auto s = lofix::sheet(doc, "Chart Data");
    QCOMPARE(lofix::cellString(s, "B9"), QStringLiteral("30"));
    QCOMPARE(lofix::chartRanges(s), QStringList{"A7:B9"});
    lofix::close(doc);
}

// zip gives the container the saved file must have. The format argument decides it, not the
// extension: KeepOwn keeps the template's own format, so "c.xlsx" saved from an .xls is OLE2 and
// "d.xls" saved from an .xlsx is zip.
void TstLoWrite::saveFormats_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<XLSaveFormat>("format");
    QTest::addColumn<QString>("out");
    QTest::addColumn<bool>("zip");
    QTest::newRow("xls as Open XML") << "template.xls" << XLSaveFormat::Xlsx << "a.xlsx" << true;
    QTest::newRow("xlsx as 97-2003") << "template.xlsx" << XLSaveFormat::Xls << "b.XLS" << false;
    QTest::newRow("own format xls, whatever the name") << "template.xls" << XLSaveFormat::KeepOwn << "c.xlsx" << false;
    QTest::newRow("own format xlsx") << "template.xlsx" << XLSaveFormat::KeepOwn << "d.xls" << true;
    QTest::newRow("no extension") << "template.xlsx" << XLSaveFormat::Xlsx << "e" << true;
}

void TstLoWrite::saveFormats()
{
    QFETCH(QString, file);
    QFETCH(XLSaveFormat, format);
    QFETCH(QString, out);
    QFETCH(bool, zip);
    openTemplate(file);
    const QString path = m_tmp.filePath(out);
    m_backend->saveAs(path, format);
    m_backend->closeWorkbook(false);
    QCOMPARE(isZip(path), zip);
    QCOMPARE(isOle2(path), !zip);
    QVERIFY(strays(m_tmp.path()).isEmpty());
    // The saved file reopens as a workbook.
    m_backend->openWorkbook(path, QString(), QString(), true);
    QCOMPARE(m_backend->worksheetNames(), (QStringList{"Project Summary", "Chart Data"}));
    m_backend->closeWorkbook(false);
}

// Every row must make saveAs throw: a path under a missing folder, a path under a plain file, an
// existing folder as target, and an empty path.
void TstLoWrite::failedSaves_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("missing folder") << "missing/out.xlsx";
    QTest::newRow("parent is a file") << "plain.txt/out.xlsx";
    QTest::newRow("target is a folder") << "folder";
    QTest::newRow("empty name") << "";
}

void TstLoWrite::failedSaves()
{
    QFETCH(QString, target);
    // plain.txt is written before each row, so "parent is a file" finds a file in its way, and its
    // digest shows that a failed save never writes through it.
    QFile plain(m_tmp.filePath("plain.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("keep me");
    plain.close();
    // mkpath also succeeds when the folder already exists, so every row can call it.
    QDir(m_tmp.path()).mkpath("folder");
    const QByteArray before = digest(plain.fileName());
    openTemplate("template.xlsx");
    // An empty target is passed as a null QString, not as the temporary folder's own path.
    const QString path = target.isEmpty() ? QString() : m_tmp.filePath(target);
    try {
        m_backend->saveAs(path, XLSaveFormat::Xlsx);
        // Reached only when saveAs returns normally.
        QFAIL("saved");
    } catch (const XLError& e) {
        QCOMPARE(e.kind(), XLErrorKind::Other);
        QVERIFY(!e.message().isEmpty());
    }
    // isFile rather than exists, since in the "folder" row the path exists as a directory.
    QVERIFY(!QFileInfo(path).isFile());
    QCOMPARE(digest(plain.fileName()), before);
    QVERIFY(strays(m_tmp.path()).isEmpty());
    // The workbook is still open and can be saved elsewhere.
    // An existing file is replaced.
    const QString good = m_tmp.filePath("after-failure.xlsx");
    // A file with other contents already sits at the new target, so the save must replace it;
    // isZip then shows the new workbook is there.
    QFile old(good);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    m_backend->saveAs(good, XLSaveFormat::Xlsx);
    QVERIFY(isZip(good));
    m_backend->closeWorkbook(false);
}

// An Output File kept behind a link (a file in a shared folder) is saved
// where the links lead, the link kept: the file behind it is the new
// workbook. A link that leads nowhere makes the file where it points; one
// into a missing folder is told as a missing folder, nothing made.
void TstLoWrite::savedBehindALink_data()
{
    QTest::addColumn<QString>("link");    // the Output File's target, relative to its folder
    QTest::addColumn<QString>("file");    // the file the link leads to, under the test's folder
    QTest::addColumn<bool>("there");      // it is there before the save
    QTest::addColumn<QString>("refused"); // the save's message, "@" the test's folder
    QTest::newRow("a relative link to another folder") << "../shared/report.xlsx" << "shared/report.xlsx" << true
                                                       << QString();
    QTest::newRow("a link that leads nowhere") << "../shared/new.xlsx" << "shared/new.xlsx" << false << QString();
    QTest::newRow("a link into a missing folder") << "../gone/report.xlsx" << "gone/report.xlsx" << false
                                                  << "The folder '@/gone' does not exist.";
}

void TstLoWrite::savedBehindALink()
{
    QFETCH(QString, link);
    QFETCH(QString, file);
    QFETCH(bool, there);
    QFETCH(QString, refused);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // Canonical, so that root holds no links: the expected message and the link target are
    // compared as strings with paths built from root.
    const QString root = QFileInfo(tmp.path()).canonicalFilePath();
    QVERIFY(QDir(root).mkpath("out"));
    QVERIFY(QDir(root).mkpath("shared"));
    const QString output = root + "/out/report.xlsx";
    const QString behind = root + '/' + file;
    // The link is made inside out/ with the row's relative target, as given; the file it leads to
    // is written below only when the row says it is there.
    QVERIFY(QFile::link(link, output));
    if (there) {
        QFile old(behind);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    openTemplate("template.xlsx");
    QString message;
    try {
        m_backend->saveAs(output, XLSaveFormat::Xlsx);
    } catch (const XLError& e) {
        message = e.message();
    }
    m_backend->closeWorkbook(false);
    // An empty refused means the save must not throw; otherwise every "@" in the row's message is
    // replaced by root and the whole message is compared.
    QCOMPARE(message, QString(refused).replace('@', root));
    // The Output File must still be a link with the same target, so the save wrote where the link
    // leads instead of replacing the link with a file.
    QVERIFY(QFileInfo(output).isSymLink());
    QCOMPARE(QFile::symLinkTarget(output), QFileInfo(root + "/out/" + link).absoluteFilePath());
    QVERIFY(strays(root + "/out").isEmpty());
    QVERIFY(strays(root + "/shared").isEmpty());
    if (!refused.isEmpty()) {
        // A refused save must not have created the missing folder.
        QVERIFY(!QFileInfo::exists(QFileInfo(behind).absolutePath()));
        return;
    }
    // What the link leads to is a plain file holding a zip workbook, not a further link.
    QVERIFY(!QFileInfo(behind).isSymLink());
    QVERIFY(isZip(behind));
    // Opened through the link, it is the saved workbook.
    m_backend->openWorkbook(output, QString(), QString(), true);
    QCOMPARE(m_backend->worksheetNames(), (QStringList{"Project Summary", "Chart Data"}));
    m_backend->closeWorkbook(false);
}

void TstLoWrite::columnOfWrongSize()
{
    openTemplate("template.xlsx");
    // Rows 8 to 10 need three cells; one cell makes writeColumn throw.
    QVERIFY_THROWS_EXCEPTION(XLError, m_backend->writeColumn("C", 8, 10, XLColumn{XLCell::fromNumber(1)}));
    try {
        // A column out of range gives the BadRange kind.
        m_backend->writeColumn("ZZZZ", 8, 8, XLColumn{XLCell::fromNumber(1)});
        QFAIL("written");
    } catch (const XLError& e) {
        QCOMPARE(e.kind(), XLErrorKind::BadRange);
    }
    m_backend->closeWorkbook(false);
}

QTEST_GUILESS_MAIN(TstLoWrite)
#include "tst_lo_write.moc"
