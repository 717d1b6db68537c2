// The program as a user runs it, in a process of its own, driven through its
// forms by commands on standard input (one a line), with its boxes printed:
//   process   fills the definition on the main form's pages (the files given
//             as --data, --template and --output) and presses Process
//   go        lets the run save the Output File (see SAVING)
//   cancel    clicks the progress form's Cancel
//   exit      chooses File > Exit
//   open      types the Data Source File (--data) and clicks its Open button:
//             the desktop's opener is started on it
// What it prints, one line each, after the moment it printed it (see
// probe::sayStamped):
//   READY         the main form is up and the loop runs
//   SAVING        the run is about to save the Output File (once a run); it
//                 waits for "go"
//   MSG|<id>      a box, answered Yes where offered, else with its rightmost
//                 button; its lines follow as BOX|<line>
//   MSG|start     a box the start shows before the main form is up, closed
//                 with its default button; its texts follow as BOX|<text>
// A command that comes before READY waits for it.
//   SUMMARY       the Project Summary form showed; it is closed at once
//   PROGRESS      the progress form came up (each time it does)
//   LINE|<text>   a line of the progress form, new or changed
//   SPARE|<pid>   the spare spreadsheet server is ready (once, where one is kept)
//   RUN|<n>       the Process command has returned (ProcessCommand::Outcome)
//   EXITING       the exit command is taken: File > Exit is chosen next
//   OPENED        the open command's click has returned
//   ENDED|<n>     the program's end is done, and it returns n
// Everything else is the program's own: its entry, start-up, run and end.
#include "Format.h"
#include "LoBackend.h"
#include "ProbeOutput.h"
#include "Progress.h"
#include "StdDlg.h"
#include "Startup.h"
#include "UF_Main.h"
#include "UF_MainProcess.h"
#include "UF_Progress.h"
#include "UF_Summary.h"
#include "forms/SampleMap.h"
#include "zyGrid.h"
#include "zyUIL.h"
#include "zyXL.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <string>
#include <unistd.h>

namespace {
// Every line stamped (ProbeProgram reads the stamps).
void say(const QString& line)
{
    probe::sayStamped(line);
}
} // namespace

namespace {

struct Answerer : StdDlg::IPrompter {
    StdDlg::Answer prompt(const StdDlg::Request& r) override
    {
        say(QStringLiteral("MSG|") + r.msgId);
        for (const QString& line : r.lines)
            say(QStringLiteral("BOX|") + line);
        for (const auto& b : r.buttons)
            if (b.visible && b.modalResult == StdDlg::mrYes)
                return {StdDlg::mrYes, false};
        return {r.buttons[2].modalResult, false};
    }
};

// Standard input in lines, read as it comes or waited for.
class Input {
public:
    // Reads what has come (once: it blocks when nothing has).
    void read()
    {
        char chunk[256];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n > 0)
            m_buffer.append(chunk, size_t(n));
        else
            m_ended = true;
    }
    // The next whole line read so far, if there is one.
    bool take(std::string& out)
    {
        const size_t end = m_buffer.find('\n');
        if (end == std::string::npos)
            return false;
        out = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 1);
        return true;
    }
    // The next line, waited for; false at the end of the input.
    bool wait(std::string& out)
    {
        while (!take(out)) {
            if (m_ended)
                return false;
            read();
        }
        return true;
    }
    bool ended() const { return m_ended; }

private:
    std::string m_buffer;
    bool m_ended = false;
};

void type(TUF_Main& main, const char* name, const QString& text)
{
    auto* e = main.findChild<QLineEdit*>(QString::fromLatin1(name));
    if (!e) {
        say(QStringLiteral("NO CONTROL|") + QLatin1String(name));
        return;
    }
    e->setFocus();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

// The schedule of the program's sample, page by page as a user fills it in.
void define(TUF_Main& main, const QString& data, const QString& tpl, const QString& output)
{
    main.PC_Main->setCurrentIndex(0);
    type(main, "TB_SCF_DSF_DrivePathFilenameExtn", data);
    type(main, "TB_SCF_DSF_TaskWS", QStringLiteral("Tasks"));
    type(main, "TB_SCF_DSF_THR", QStringLiteral("1"));
    type(main, "TB_SCF_TF_DrivePathFilenameExtn", tpl);
    type(main, "TB_SCF_OF_DrivePathFilenameExtn", output);
    main.PC_Main->setCurrentIndex(1);
    for (const char* name : {"CB_SCO_GenerateBL", "CB_SCO_GenerateACT", "CB_SCO_GraphMH", "CB_SCO_GraphCost"}) {
        auto* box = main.findChild<QCheckBox*>(QLatin1String(name));
        if (box && !box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    main.PC_Main->setCurrentIndex(2);
    if (auto* map = main.findChild<TzyGrid*>(QStringLiteral("SG_DSM")))
        sample::typeTaskColumns(*map);
    else
        say(QStringLiteral("NO CONTROL|SG_DSM"));
    main.PC_Main->setCurrentIndex(0);
}

} // namespace

int main(int argc, char** argv)
{
    // As the program's entry.
    std::signal(SIGPIPE, SIG_IGN);
    Startup::PrepareEnvironment();
    QApplication app(argc, argv);
    if (Startup::AnotherInstanceRuns())
        return 0;

    QString data, tpl, output;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--data"))
            data = args[i + 1];
        else if (args[i] == QLatin1String("--template"))
            tpl = args[i + 1];
        else if (args[i] == QLatin1String("--output"))
            output = args[i + 1];
    }

    Answerer answers;
    Input input;
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    const auto command = [&](const std::string& c) {
        if (c == "process") {
            // From the loop itself, as a click comes: the run is not nested
            // in the reading of this line.
            QTimer::singleShot(0, &app, [&] {
                define(*UF_Main, data, tpl, output);
                QTest::mouseClick(UF_Main->BBtn_Process, Qt::LeftButton);
                say(QStringLiteral("RUN|%1").arg(int(UF_Main->ProcessCmd->LastOutcome)));
            });
        } else if (c == "cancel") {
            if (UF_Progress && UF_Progress->isVisible())
                QTest::mouseClick(UF_Progress->CancelButton(), Qt::LeftButton);
        } else if (c == "open") {
            QTimer::singleShot(0, &app, [&] {
                UF_Main->PC_Main->setCurrentIndex(0);
                type(*UF_Main, "TB_SCF_DSF_DrivePathFilenameExtn", data);
                if (auto* b = UF_Main->findChild<QPushButton*>(QStringLiteral("BBtn_SCF_DSF_DrivePathFilenameExtn_Open")))
                    QTest::mouseClick(b, Qt::LeftButton);
                else
                    say(QStringLiteral("NO CONTROL|BBtn_SCF_DSF_DrivePathFilenameExtn_Open"));
                say(QStringLiteral("OPENED"));
            });
        } else if (c == "exit") {
            say(QStringLiteral("EXITING"));
            UF_Main->MI_File_Exit->trigger();
        }
    };
    // The commands come in their turn once the main form is up.
    bool ready = false;
    const auto takeCommands = [&] {
        std::string c;
        while (ready && input.take(c))
            command(c);
    };
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        input.read();
        takeCommands();
        if (input.ended())
            notifier.setEnabled(false);
    });

    // The start's own boxes, before the main form and its prompter: a user
    // reads them and presses the default button (else the last one).
    QTimer startBoxes;
    QObject::connect(&startBoxes, &QTimer::timeout, &app, [] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        say(QStringLiteral("MSG|start"));
        for (const QWidget* w : box->findChildren<QWidget*>()) {
            QString text;
            if (const auto* label = qobject_cast<const QLabel*>(w))
                text = label->text();
            else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w))
                text = memo->toPlainText();
            if (w->isVisible() && !text.trimmed().isEmpty())
                say(QStringLiteral("BOX|") + text);
        }
        QPushButton* press = nullptr;
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->isVisible() && (!press || !press->isDefault()))
                press = b;
        if (press)
            press->click();
        else
            QTest::keyClick(box, Qt::Key_Return);
    });
    startBoxes.start(50);

    Startup::Options options;
    options.onReady = [&] {
        // The standard dialog made itself the prompter; boxes are printed.
        StdDlg::setPrompter(&answers);
        // The run pumps the events between its steps and before each request
        // to the server: as the program's pump, which also holds the run once
        // before its save until the test has readied the share. The run
        // installs the pump as it begins: this one goes in after it.
        const QString saving = Utils::Format(UIT(388), {UIT(605), UIT(610)});
        const auto pump = [&, saving, held = false]() mutable {
            if (!held && UF_Progress && UF_Progress->isVisible() && !UF_Progress->Lines().isEmpty()
                && UF_Progress->Lines().last().contains(saving)) {
                held = true;
                say(QStringLiteral("SAVING"));
                std::string c;
                while (input.wait(c) && c != "go")
                    command(c);
            }
            QCoreApplication::processEvents();
        };
        UF_Main->ProcessCmd->RunProcess = [pump, run = UF_Main->ProcessCmd->RunProcess](int sd) {
            Progress::setPump(pump);
            return run(sd);
        };
        // The summary a run ends with is closed as a user closes it.
        auto* summaryWatch = new QTimer(&app);
        QObject::connect(summaryWatch, &QTimer::timeout, &app, [] {
            if (UF_Summary && UF_Summary->isVisible()) {
                say(QStringLiteral("SUMMARY"));
                UF_Summary->BBtn_Close()->click();
            }
        });
        summaryWatch->start(50);
        // The progress form as it comes, with its lines, and the spare
        // server once ready.
        auto* formWatch = new QTimer(&app);
        QObject::connect(formWatch, &QTimer::timeout, &app,
                         [up = false, spareTold = false, told = QStringList()]() mutable {
            const bool shown = UF_Progress && UF_Progress->isVisible();
            if (shown && !up)
                say(QStringLiteral("PROGRESS"));
            up = shown;
            if (shown) {
                const QStringList lines = UF_Progress->Lines();
                for (qsizetype i = 0; i < lines.size(); ++i)
                    if (told.value(i) != lines[i])
                        say(QStringLiteral("LINE|") + lines[i]);
                told = lines;
            }
            const auto* backend = XL ? dynamic_cast<const lo::Backend*>(XL->Backend()) : nullptr;
            if (!spareTold && backend && backend->sparePid() > 0) {
                spareTold = true;
                say(QStringLiteral("SPARE|%1").arg(backend->sparePid()));
            }
        });
        formWatch->start(10);
        startBoxes.stop();
        say(QStringLiteral("READY"));
        ready = true;
        QTimer::singleShot(0, &app, takeCommands);
    };
    const int rc = Startup::Run(options);
    say(QStringLiteral("ENDED|%1").arg(rc));
    return rc;
}
