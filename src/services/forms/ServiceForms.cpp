/*
 * Routes the service core's error and busy reports to Qt message boxes when a QApplication exists,
 * and to one line on standard error otherwise. InstallServiceForms registers the three box
 * functions with Utils and gives StdDlg a message-box prompter. UninstallServiceForms removes them
 * again. CreateServiceForms and FreeServiceForms build and delete the two global forms,
 * UF_Progress and UF_StdDlg. The index error box is queued to the event loop, while the fatal and
 * busy boxes run modally at once.
 */
#include "ServiceForms.h"

#include "FormText.h"
#include "SingleInstance.h"
#include "UF_Progress.h"
#include "UF_StdDlg.h"
#include "StdDlg.h"
#include "Utils.h"
#include "WindowOwner.h"
#include "zyAD.h"
#include "zyUIL.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <cstdio>
#include <map>

namespace ServiceForms {
namespace {

bool haveWidgets()
{
    // qobject_cast yields null both for a plain QCoreApplication and when no application exists
    // yet, so either case takes the standard-error path.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void toStderr(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(FormText::OnScreen(text)));
}

void runBox(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, TzyAD::ProductName(), FormText::OnScreen(text), QMessageBox::Ok);
    // exec runs the box's own modal loop, so the caller blocks until the box is dismissed.
    box.exec();
}

// A box of the start: above the splash, which stays on top, and with the
// focus, as the standard dialog comes.
class StartBox : public QMessageBox {
protected:
    void showEvent(QShowEvent* e) override
    {
        QMessageBox::showEvent(e);
        // Spontaneous show events come from the window system, for example on restore. Only a show
        // requested by code is given an owner, raised and focused.
        if (e->spontaneous())
            return;
        WindowOwner::Own(this);
        raise();
        activateWindow();
    }
};

QMessageBox::Icon iconOf(int level)
{
    // Any level other than the three named ones, including an unknown value, gets the information
    // icon.
    switch (level) {
    case StdDlg::Critical: return QMessageBox::Critical;
    case StdDlg::Warning: return QMessageBox::Warning;
    case StdDlg::Question: return QMessageBox::Question;
    default: return QMessageBox::Information;
    }
}

QMessageBox::StandardButton standardOf(int modalResult)
{
    switch (modalResult) {
    case StdDlg::mrOk: return QMessageBox::Ok;
    case StdDlg::mrCancel: return QMessageBox::Cancel;
    case StdDlg::mrRetry: return QMessageBox::Retry;
    case StdDlg::mrYes: return QMessageBox::Yes;
    case StdDlg::mrNo: return QMessageBox::No;
    case StdDlg::mrClose: return QMessageBox::Close;
    // NoButton makes addButton return null, which sends the button down the custom-button path in
    // the prompter.
    default: return QMessageBox::NoButton;
    }
}

// The standard dialog's stand-in until it exists (the preferences and the
// placements load before it): a message box with the request's level, lines
// and buttons, not the headless fallback's line on the standard error.
class StartPrompter : public StdDlg::IPrompter {
public:
    StdDlg::Answer prompt(const StdDlg::Request& r) override
    {
        StartBox box;
        box.setIcon(iconOf(r.level));
        // Only levels from Critical to Question get a formatted title. Its text id is 279 plus the
        // level, so these levels are expected to be consecutive values.
        if (r.level >= StdDlg::Critical && r.level <= StdDlg::Question)
            box.setWindowTitle(FormText::Padded(Utils::Format(UIT(279 + r.level), {TzyAD::ProductName()})));
        box.setText(FormText::OnScreen(r.lines.join(QLatin1Char('\n'))));
        // The box reports only which button was clicked, so this maps each added button back to
        // the request's modal result.
        std::map<QAbstractButton*, int> results;
        for (const StdDlg::Button& b : r.buttons) {
            if (!b.visible)
                continue;
            QPushButton* button = box.addButton(standardOf(b.modalResult));
            if (!button)
                button = box.addButton(b.caption, QMessageBox::AcceptRole);
            button->setText(b.caption);
            results[button] = b.modalResult;
            // The rightmost button answers Esc and the close box.
            box.setEscapeButton(button);
        }
        box.exec();
        // A click on a button that is not in the map, or no clicked button at all, answers mrNone.
        const auto it = results.find(box.clickedButton());
        return {it != results.end() ? it->second : StdDlg::mrNone, false};
    }
};

// Has static storage, so the address handed to StdDlg stays valid until program exit.
StartPrompter g_startPrompter;

} // namespace

void ShowIndexErrorBox(const QString& text)
{
    if (!haveWidgets()) {
        toStderr(text);
        return;
    }
    // The text is captured by value, because the caller's string may be gone by the time the
    // zero-delay timer fires on the next pass of the event loop.
    QTimer::singleShot(0, qApp, [text] { runBox(text); });
}

void ShowFatalErrorBox(const QString& text)
{
    if (!haveWidgets()) {
        toStderr(text);
        return;
    }
    runBox(text);
}

void ShowBusyBox(const QStringList& lines)
{
    const QString text = lines.join(QLatin1Char('\n'));
    if (!haveWidgets()) {
        toStderr(text);
        return;
    }
    runBox(text);
}

void InstallServiceForms()
{
    Utils::SetIndexReporter(ShowIndexErrorBox);
    Utils::SetFatalErrorPresenter(ShowFatalErrorBox);
    Utils::SetSingleInstanceBusyPresenter(ShowBusyBox);
    StdDlg::setPrompter(&g_startPrompter);
}

void UninstallServiceForms()
{
    // The prompter is cleared only while it is still the start prompter, so a prompter installed
    // later is left in place.
    if (&StdDlg::prompter() == &g_startPrompter)
        StdDlg::setPrompter(nullptr);
    Utils::SetIndexReporter(nullptr);
    Utils::SetFatalErrorPresenter(nullptr);
    Utils::SetSingleInstanceBusyPresenter(nullptr);
}

void CreateServiceForms()
{
    // Each form is created only if its pointer is null, so a second call replaces nothing.
    if (!UF_Progress)
        UF_Progress = new TUF_Progress();
    if (!UF_StdDlg)
        UF_StdDlg = new TUF_StdDlg();
}

void FreeServiceForms()
{
    delete UF_StdDlg;
    // Both pointers are reset to null after deletion, so CreateServiceForms can build fresh forms
    // afterwards.
    UF_StdDlg = nullptr;
    delete UF_Progress;
    UF_Progress = nullptr;
}

} // namespace ServiceForms
