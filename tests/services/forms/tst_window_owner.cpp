// The keeping of forms in reach: a form closed while the main form is
// brought back (which handles the user's input meanwhile) is not touched
// afterwards. Freed memory is overwritten in this test's runs (see its
// environment), so a form used after it went shows as a crash.
#include "FormHooks.h"
#include "WindowOwner.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QWidget>

class TstWindowOwner : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        FormHooks::SetRestoreIfIconic(nullptr);
        WindowOwner::SetMainForm(nullptr);
    }

    // The user turns back to the program while a kept form (the progress
    // form) or the modal box is minimised; that form is closed while the
    // minimised forms are brought back.
    void formClosedWhileBroughtBack_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::newRow("kept form") << false;
        QTest::newRow("modal box") << true;
    }
    void formClosedWhileBroughtBack()
    {
        QFETCH(bool, modal);
        QWidget main;
        main.resize(300, 200);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        WindowOwner::SetMainForm(&main);

        QPointer<QWidget> form = modal ? new QDialog : new QWidget;
        form->resize(200, 100);
        if (modal)
            form->setWindowModality(Qt::ApplicationModal);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        if (!modal)
            WindowOwner::Own(form);
        form->showMinimized();
        QTRY_VERIFY(form->isMinimized());
        // It took the main form along; the user brings that back.
        QTRY_VERIFY(main.isMinimized());
        main.showNormal();
        QTRY_VERIFY(!main.isMinimized());

        int restores = 0;
        FormHooks::SetRestoreIfIconic([&] {
            ++restores;
            delete form.data();
        });
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&main, &activate);
        QTRY_COMPARE(restores, 1);
        QVERIFY(form.isNull());
        // The keeper goes on answering the user afterwards.
        QApplication::sendEvent(&main, &activate);
        QTest::qWait(50);
        QVERIFY(main.isVisible());
    }

    // A form the user left maximised and minimised comes back maximised
    // when the user turns to the program; a normal one comes back normal.
    void formComesBackInTheStateItLeft_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("maximised") << true;
        QTest::newRow("normal") << false;
    }
    void formComesBackInTheStateItLeft()
    {
        QFETCH(bool, maximised);
        QWidget main;
        main.resize(300, 200);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        WindowOwner::SetMainForm(&main);

        QDialog form;
        form.resize(200, 100);
        form.setWindowModality(Qt::ApplicationModal);
        if (maximised)
            form.showMaximized();
        else
            form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.setWindowState(form.windowState() | Qt::WindowMinimized);
        QTRY_VERIFY(form.isMinimized());
        QTRY_VERIFY(main.isMinimized());
        main.showNormal();
        QTRY_VERIFY(!main.isMinimized());

        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&main, &activate);
        QTRY_VERIFY(!form.isMinimized());
        QCOMPARE(form.isMaximized(), maximised);
        QVERIFY(form.isVisible());
    }
};

QTEST_MAIN(TstWindowOwner)
#include "tst_window_owner.moc"
