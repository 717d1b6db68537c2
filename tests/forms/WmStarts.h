#pragma once
// Program starts on a private display, each a process of its own (the test's
// executable run with --start STEP...) over one preferences folder kept from
// start to start, as the program starts: how a start is begun, the
// rectangles its steps take and report, and its last step.
#include "ScreenPixels.h"
#include "UF_Browse.h"
#include "UF_BrowseFld.h"
#include "UF_Main.h"
#include "UF_MainMap.h"
#include "UF_MainTaskFld.h"
#include "WmDisplay.h"
#include "zyGrid.h"
#include "zyWM.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <optional>

namespace wmstarts {

// A rectangle as a start reports it.
inline QString text(const QRect& r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A rectangle as a step takes it ("x,y,w,h"); none where it is not one.
inline QRect rectArg(const QString& s)
{
    const QStringList v = s.split(QLatin1Char(','));
    return v.size() == 4 ? QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()) : QRect();
}

// A step with a rectangle: "verb=x,y,w,h".
inline QString arg(const QString& verb, const QRect& r)
{
    return QStringLiteral("%1=%2,%3,%4,%5").arg(verb).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Where the task field browse dialog opened by `button` puts its top-right
// corner, beside the button: in screen pixels, as the form converts its own.
inline int browseAnchorOnScreen(const QPushButton* button)
{
    return ScreenPointOf(button, QPoint(button->width() + 4, 0)).x();
}

// The first screen pixel row under a grid's cell: where a browse dialog
// opened from the cell puts its frame's top.
inline int belowCellOnScreen(TzyGrid* g, int col, int row)
{
    const QRect r = g->GridToClient(g->CellRect(col, row)).toQRect();
    return ScreenPointOf(g->viewport(), r.bottomLeft() + QPoint(0, 1)).y();
}

// The map page with three task fields and the cursor on the first one's
// cell, its browse dialog opened as the program opens it: the button that
// opens it, for the test to wait for and click.
inline QPushButton* taskFieldBrowseReady(TUF_Main& form)
{
    MainTaskFld::PageLinks().BrowseTaskField = [](const QString& current, const QString& caption, int mode,
                                                  const QString& item, std::optional<QPoint> anchor) {
        UF_BrowseFld->SetTaskFld(current);
        UF_BrowseFld->Populate(caption, mode, item, anchor);
        BrowseCommands::FieldChoice c;
        c.result = UF_BrowseFld->ShowModal();
        return c;
    };
    form.GoToPage(2);
    TzySD& sd = SDs->getItems(SDs->ActiveSD());
    sd.setFL_Count(3);
    for (int i = 1; i <= 3; ++i) {
        sd.setFL_TaskFld(i, QString(QChar('A' + i - 1)));
        sd.setFL_TaskFldDesc(i, QStringLiteral("Header %1").arg(i));
    }
    sd.setFL_Loaded(true);
    TzyGrid* grid = form.Map->SG_DSM;
    grid->setFocus();
    grid->MoveToCell(1, 3);
    return form.Map->BBtn_DSM_TaskFld_Browse;
}

// A start's last step: File > Exit; the main form's stored record reported
// on a line "record left top width height size" (see record). True once the
// form is gone within `patience` ms.
inline bool exitAndReport(TUF_Main& form, int patience)
{
    // What the user sees last stays a moment, as a user takes one.
    QTest::qWait(200);
    form.MI_File_Exit->trigger();
    const bool ok = QTest::qWaitFor([&] { return !form.isVisible(); }, patience);
    const TzyWM& wm = WMs->getItems(wmMain);
    std::printf("record %d %d %d %d %d\n", wm.Left(), wm.Top(), wm.Width(), wm.Height(), wm.WindowSize());
    std::fflush(stdout);
    return ok;
}

// The record on a start's report line, split at its spaces, added to `into`
// (left, top, width, height, window size); false for any other line.
inline bool record(const QStringList& fields, QList<int>& into)
{
    if (fields.value(0) != QLatin1String("record") || fields.size() != 6)
        return false;
    for (int i = 1; i < 6; ++i)
        into << fields[i].toInt();
    return true;
}

// The starts of one test on one display; a test reads each start's report
// in its own way.
class Starts {
public:
    explicit Starts(const WmDisplay& display)
        : m_display(display)
    {
    }
    bool ok() const { return m_prefs.isValid(); }

protected:
    // A start that failed, for the test's message: how it ended, whether
    // the display's window manager still runs (a form never framed once it
    // is gone), and what the start printed.
    QString failure(const QProcess& p, const QString& printed) const
    {
        return QStringLiteral("the start ended with %1 (the window manager %2): %3")
            .arg(p.exitCode())
            .arg(m_display.managerState(), printed);
    }
    // Begins a start with these steps: what it prints is the caller's to
    // read, its errors go to the test's own.
    void begin(QProcess& p, const QStringList& steps) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display.display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("FONTCONFIG_FILE"), m_display.fontConfig());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_prefs.path());
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--start")} + steps);
    }

    // Runs a start with these steps to its end: true with what it printed,
    // else false with the failure's message in `printed`.
    bool runToEnd(const QStringList& steps, QString& printed) const
    {
        QProcess p;
        begin(p, steps);
        const bool finished = p.waitForFinished(240000);
        printed = QString::fromLocal8Bit(p.readAllStandardOutput());
        if (finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return true;
        p.kill();
        p.waitForFinished();
        printed = failure(p, printed);
        return false;
    }

private:
    const WmDisplay& m_display;
    QTemporaryDir m_prefs;
};

} // namespace wmstarts
