/*
 * Covers the service forms' life cycle and the message-box fallback used when they do not exist.
 * CreateServiceForms reports each form to the splash hook, builds UF_StdDlg and UF_Progress, and
 * installs them as the prompter and the progress form. FreeServiceForms frees both and leaves
 * Progress::form() a MemoryProgress. With only Install/UninstallServiceForms, requests appear as
 * QMessageBox boxes. BoxReader, armed before the call, reads each box from inside its own modal
 * loop and then closes it.
 */
#include "FormHooks.h"
#include "FormsTestEnv.h"
#include "Progress.h"
#include "ServiceForms.h"
#include "StdDlg.h"
#include "UF_Progress.h"
#include "UF_StdDlg.h"
#include "Utils.h"
#include "KeyStore.h"
#include "zyUP.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

class TestServiceBoxes : public QObject {
    Q_OBJECT

    // Reads and closes the message box that the event loop shows next.
    struct BoxReader {
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int seen = 0;
        void arm()
        {
            // A zero timer fires once the next event loop runs, which here is the loop of the
            // modal box shown by the call under test.
            QTimer::singleShot(0, [this] { read(); });
        }
        void read()
        {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                // Polls every 10 ms until a modal message box is active.
                QTimer::singleShot(10, [this] { read(); });
                return;
            }
            ++seen;
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            // Clicking OK ends the box's modal loop, so the call under test can return.
            box->button(QMessageBox::Ok)->click();
        }
    };

private slots:
    void initTestCase()
    {
        FormsTestEnv::Init();
    }

    void createsTheFormsWithSplashStatus()
    {
        QStringList status;
        FormHooks::SetSplashStatus([&status](const QString& s) { status << s; });
        ServiceForms::CreateServiceForms();
        FormHooks::SetSplashStatus(nullptr);
        // The two status texts arrive in this order, progress form first.
        QCOMPARE(status, (QStringList{" Initialising Progress Form... ", " Initialising Standard Dialogue Form... "}));
        QVERIFY(UF_StdDlg && UF_Progress);
        QCOMPARE(&StdDlg::prompter(), static_cast<StdDlg::IPrompter*>(UF_StdDlg));
        QCOMPARE(&Progress::form(), static_cast<IProgress*>(UF_Progress));
        ServiceForms::FreeServiceForms();
        QVERIFY(!UF_StdDlg && !UF_Progress);
        // After the forms are freed, progress requests fall back to an in-memory progress form.
        QVERIFY(dynamic_cast<MemoryProgress*>(&Progress::form()));
    }

    // Before the standard dialog exists (the preferences load at the start),
    // its requests come in a message box: a value refused as it loads shows
    // the error icon and one OK button with the reason.
    void requestBeforeTheStandardDialogIsABox()
    {
        ServiceForms::InstallServiceForms();
        // The scope guard uninstalls the fallback even when a failed check leaves the test early.
        const auto uninstall = qScopeGuard([] { ServiceForms::UninstallServiceForms(); });
        QStringList captions;
        QMessageBox::StandardButtons buttons;
        BoxReader reader;
        // Queued before the reader, so it runs while the box is still open and records its
        // buttons; if no box is active yet, it records nothing.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                buttons = box->standardButtons();
                for (QAbstractButton* b : box->buttons())
                    captions << b->text();
            }
        });
        reader.arm();
        Utils::ShowRegistryError(false, {QStringLiteral("Invalid data type for 'HintPause'")});
        // seen is already 1 right after the call, so the box was shown and closed inside it.
        QCOMPARE(reader.seen, 1);
        QCOMPARE(reader.icon, QMessageBox::Critical);
        QCOMPARE(reader.title, QStringLiteral(" Tarvo ZOL Lumo: Critical "));
        QCOMPARE(reader.text, QStringLiteral(" Unable to read from the settings file %1. \n\n"
                                             " Please ensure the file and its folder can be read. \n\n"
                                             " Details: Invalid data type for 'HintPause' ")
                                  .arg(platform::userStoreFile()));
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(captions, QStringList{QStringLiteral("&OK")});
    }

    void indexErrorBoxIsDeferred()
    {
        ServiceForms::InstallServiceForms();
        BoxReader reader;
        // An index of 5 outside 0 to 3 returns true and queues the box, while the valid index 3
        // below returns false.
        QVERIFY(Utils::CheckIndex(5, 0, 3, QStringLiteral("WM.getItems")));
        // Nothing is shown inside the caller.
        QVERIFY(!QApplication::activeModalWidget());
        reader.arm();
        // QTRY pumps the event loop, letting the deferred box appear and be read.
        QTRY_COMPARE(reader.seen, 1);
        QCOMPARE(reader.icon, QMessageBox::Critical);
        QCOMPARE(reader.title, QStringLiteral("Tarvo ZOL Lumo"));
        QCOMPARE(reader.text, QStringLiteral("WM.getItems Index is invalid.\n\nValid Range: 0 to 3.\n\nIndex Value: 5."));
        QVERIFY(!Utils::CheckIndex(3, 0, 3, QStringLiteral("WM.getItems")));
        ServiceForms::UninstallServiceForms();
    }

    void fatalErrorBoxRunsWithoutTheEventLoop()
    {
        ServiceForms::InstallServiceForms();
        bool shutDown = false;
        // The shutdown is replaced by a flag, so the test process keeps running after the fatal
        // error.
        Utils::SetFatalShutdown([&shutDown](bool) { shutDown = true; });
        Splash::InitErrDetails = QStringLiteral("Details: disk full");
        BoxReader reader;
        reader.arm();
        Utils::ShowFatalError(UIT(1088), true);
        QCOMPARE(reader.seen, 1);
        QCOMPARE(reader.icon, QMessageBox::Critical);
        // The box text must equal FatalErrorText built from the message and
        // Splash::InitErrDetails.
        QCOMPARE(reader.text, Utils::FatalErrorText(UIT(1088), QStringLiteral("Details: disk full")));
        QVERIFY(reader.text.contains(QStringLiteral(" Unable to initialise User Preferences. ")));
        QVERIFY(shutDown);
        ServiceForms::UninstallServiceForms();
    }

};

QTEST_MAIN(TestServiceBoxes)
#include "tst_service_boxes.moc"
