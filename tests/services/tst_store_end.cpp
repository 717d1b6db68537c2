// The store's end: once the end's word on the preferences is given (its box
// stands, with its own loop), nothing else is told of them.
#include "KeyStore.h"
#include "REG_Utils.h"
#include "RefuseWrites.h"

#include <QScopeGuard>
#include <QtTest>

#include <cerrno>

class TestStoreEnd : public QObject {
    Q_OBJECT
private slots:
    // A write under way at the end's bound, refused by the disk while the
    // end's box stands: that box is the only one.
    void refusalWhileTheEndsBoxStandsIsNotTold()
    {
        const QString folder = QFileInfo(platform::userStoreFile()).absolutePath();
        QList<QStringList> told;
        platform::setWriteFailureHandler([&told](const QStringList& reasons) { told << reasons; });
        const auto restore = qScopeGuard([] {
            refusewrites::holdUnder(QString());
            refusewrites::refuseUnder(QString(), 0);
            platform::setWriteFailureHandler(nullptr);
        });
        refusewrites::holdUnder(folder);
        refusewrites::refuseUnder(folder, ENOSPC);
        REG_Utils::WriteInteger(platform::RootKey::CurrentUser, QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\UP"),
                                QStringLiteral("HintPause"), 700);
        QTRY_COMPARE(refusewrites::held(), 1);

        QCOMPARE(platform::finishWrites(QDeadlineTimer(0), QStringLiteral("late")), QStringList{"late"});
        // The end's box stands; the disk refuses meanwhile.
        const int before = refusewrites::refusals();
        refusewrites::letGo();
        QVERIFY(platform::keyStore().waitForWrites(QDeadlineTimer(30000)));
        QCOMPARE(refusewrites::refusals(), before + 1);
        QCoreApplication::processEvents();
        QCOMPARE(told, QList<QStringList>());
    }
};

QTEST_GUILESS_MAIN(TestStoreEnd)
#include "tst_store_end.moc"
