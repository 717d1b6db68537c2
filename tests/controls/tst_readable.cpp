// The rule that gives a text or a mark a colour that reads on its ground: the
// contrast measure, today's colours kept on a light ground, the palette's role
// or the program's colour made lighter on a dark one.
#include "DarkPalette.h"
#include "zyReadable.h"

#include <QtTest>

using namespace zyReadable;

namespace {
const QColor kLightWindow(0xEF, 0xEF, 0xEF);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kBlack(0, 0, 0);
const QColor kDarkWindow(0x35, 0x35, 0x35);
const QColor kDarkBase(0x24, 0x24, 0x24);
const QColor kDarkText(0xF0, 0xF0, 0xF0);
const QColor kMaroon(0x80, 0, 0);
const QColor kRed(0xFF, 0, 0);
const QColor kBlue(0, 0, 0xFF);
const QColor kYellow(0xFF, 0xFF, 0);
const QColor kHighlight(0x2A, 0x82, 0xDA);

// A light desktop's palette, as Fusion's own.
QPalette Light()
{
    QPalette p(kLightWindow);
    p.setColor(QPalette::Window, kLightWindow);
    p.setColor(QPalette::Base, kWhite);
    p.setColor(QPalette::Text, kBlack);
    p.setColor(QPalette::WindowText, kBlack);
    p.setColor(QPalette::Link, kBlue);
    p.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    p.setColor(QPalette::HighlightedText, kWhite);
    return p;
}
} // namespace

class TstReadable : public QObject {
    Q_OBJECT
private slots:
    void contrast_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << kBlack << kWhite << 21.0;
        QTest::newRow("same colour") << kMaroon << kMaroon << 1.0;
        QTest::newRow("either order") << kWhite << kBlack << 21.0;
        QTest::newRow("maroon on light window") << kMaroon << kLightWindow << 9.52;
        QTest::newRow("maroon on dark window") << kMaroon << kDarkWindow << 1.12;
        QTest::newRow("blue on dark base") << kBlue << kDarkBase << 1.80;
        QTest::newRow("grey 118 on white") << QColor(118, 118, 118) << kWhite << 4.54;
    }
    void contrast()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(Contrast(a, b) - ratio) < 0.01, qPrintable(QString::number(Contrast(a, b))));
    }

    void lightOrDark_data()
    {
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<bool>("light");
        QTest::newRow("white") << kWhite << true;
        QTest::newRow("light window") << kLightWindow << true;
        QTest::newRow("yellow") << kYellow << true;
        QTest::newRow("dark window") << kDarkWindow << false;
        QTest::newRow("highlight") << kHighlight << true;
        QTest::newRow("navy") << QColor(0, 0, 0x80) << false;
    }
    void lightOrDark()
    {
        QFETCH(QColor, ground);
        QTEST(IsLight(ground), "light");
    }

    // Each row: what the form wants, the ground under it, the palette in
    // use, text or mark, the palette's role for the same meaning, and the
    // colour the rule gives.
    void readable_data()
    {
        QTest::addColumn<QColor>("wanted");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("expected");
        const int none = QPalette::NoRole;
        const QPalette light = Light();
        const QPalette dark = DarkPalette::Make();
        QPalette darkReadableLink = dark;
        darkReadableLink.setColor(QPalette::Link, QColor(0x8A, 0xB4, 0xF8));
        // A light palette keeps today's colours, even those under the
        // measure (red on the button face is 3.5:1, the unfocused frame's
        // silver on white 1.8:1).
        QTest::newRow("required red, light page") << kMaroon << kLightWindow << light << kText << none << kMaroon;
        QTest::newRow("red figure, light button face") << kRed << kLightWindow << light << kText << none << kRed;
        QTest::newRow("link, light base") << kBlue << kWhite << light << kText << int(QPalette::Link) << kBlue;
        QTest::newRow("current cell frame, light base")
            << kBlack << kWhite << light << kMark << int(QPalette::Text) << kBlack;
        QTest::newRow("unfocused frame, light base")
            << QColor(0xC0, 0xC0, 0xC0) << kWhite << light << kMark << none << QColor(0xC0, 0xC0, 0xC0);
        QTest::newRow("editor frame, light base") << kBlue << kWhite << light << kMark << int(QPalette::Highlight) << kBlue;
        QTest::newRow("text on selection, light")
            << kBlack << QColor(0x30, 0x8C, 0xC6) << light << kText << int(QPalette::HighlightedText) << kBlack;
        QTest::newRow("cut off date line, light")
            << QColor(230, 140, 0) << kLightWindow << light << kMark << none << QColor(230, 140, 0);
        // A dark palette: the palette's role where it reads...
        QTest::newRow("current cell frame, dark base")
            << kBlack << kDarkBase << dark << kMark << int(QPalette::Text) << kDarkText;
        QTest::newRow("editor frame, dark base")
            << kBlue << kDarkBase << dark << kMark << int(QPalette::Highlight) << kHighlight;
        QTest::newRow("black label, dark button face")
            << kBlack << kDarkWindow << dark << kText << int(QPalette::Text) << kDarkText;
        QTest::newRow("text on selection, dark")
            << kDarkText << kHighlight << dark << kText << int(QPalette::HighlightedText) << kBlack;
        QTest::newRow("link, dark base, readable link role")
            << kBlue << kDarkBase << darkReadableLink << kText << int(QPalette::Link) << QColor(0x8A, 0xB4, 0xF8);
        // ...otherwise the program's colour, lightened in its own hue.
        QTest::newRow("required red, dark page") << kMaroon << kDarkWindow << dark << kText << none << QColor(0xFF, 0x6E, 0x6E);
        QTest::newRow("red figure, dark button face") << kRed << kDarkWindow << dark << kText << none << QColor(0xFF, 0x6E, 0x6E);
        QTest::newRow("link, dark base, link role too dark")
            << kBlue << kDarkBase << dark << kText << int(QPalette::Link) << QColor(0x7D, 0x7D, 0xFF);
        QTest::newRow("greyed header, dark button face")
            << QColor(0x80, 0x80, 0x80) << kDarkWindow << dark << kText << none << QColor(0x9D, 0x9D, 0x9D);
        // Plain text on a fixed fill under a dark palette: black or white.
        QTest::newRow("palette text on white fill") << kDarkText << kWhite << dark << kText << none << kBlack;
        QTest::newRow("palette text on yellow fill") << kDarkText << kYellow << dark << kText << none << kBlack;
        QTest::newRow("black on dark, no role") << kBlack << kDarkWindow << dark << kText << none << kWhite;
        // A colour that reads is never changed.
        QTest::newRow("white on dark") << kWhite << kDarkWindow << dark << kText << none << kWhite;
        QTest::newRow("maroon on yellow, dark palette") << kMaroon << kYellow << dark << kText << none << kMaroon;
    }
    void readable()
    {
        QFETCH(QColor, wanted);
        QFETCH(QColor, ground);
        QFETCH(QPalette, palette);
        QFETCH(double, minimum);
        QFETCH(int, role);
        QFETCH(QColor, expected);
        const QColor got = Readable(wanted, ground, palette, minimum, QPalette::ColorRole(role));
        QCOMPARE(got.name(), expected.name());
        // Under a dark palette whatever it gives reads.
        if (!IsLightPalette(palette))
            QVERIFY2(Contrast(got, ground) >= minimum, qPrintable(QString::number(Contrast(got, ground))));
    }

    // A colour lightened keeps its hue: the red stays red, the blue blue.
    void lightenedKeepsHue_data()
    {
        QTest::addColumn<QColor>("wanted");
        QTest::newRow("maroon") << kMaroon;
        QTest::newRow("blue") << kBlue;
        QTest::newRow("deep blue") << QColor(0x1B, 0x3A, 0x5C);
        QTest::newRow("green") << QColor(0x2E, 0x8B, 0x57);
    }
    void lightenedKeepsHue()
    {
        QFETCH(QColor, wanted);
        for (const QColor& ground : {kDarkWindow, kDarkBase, QColor(0x1E, 0x1E, 0x1E)}) {
            const QColor got = Readable(wanted, ground, DarkPalette::Make(), kText);
            QVERIFY(Contrast(got, ground) >= kText);
            QVERIFY2(qAbs(got.hslHue() - wanted.hslHue()) <= 3, qPrintable(got.name()));
        }
    }

    void relief_data()
    {
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("light button face") << kLightWindow << kWhite;
        QTest::newRow("dark button face") << kDarkWindow << kDarkWindow.lighter(160);
    }
    void relief()
    {
        QFETCH(QColor, ground);
        QTEST(Relief(ground), "expected");
    }
};

QTEST_APPLESS_MAIN(TstReadable)
#include "tst_readable.moc"
