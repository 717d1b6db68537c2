// A path written again and again by one thread while another reads it: each
// read is a path written whole, and never one older than a read before it.
#include "SharedPath.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// The path of the `n`th write: its number, a slash, then its letter up to
// a length of its own, so that parts of two writes never pass for one.
QByteArray pathNumber(quint64 n)
{
    const QByteArray head = QByteArray::number(n) + '/';
    const qsizetype size = qsizetype(head.size() + (n * 7919) % (lo::SharedPath::kLength - 32));
    return head + QByteArray(size - head.size(), char('a' + n % 26));
}

} // namespace

class TstSharedPath : public QObject {
    Q_OBJECT
private slots:
    void emptyUntilWritten()
    {
        const auto shared = std::make_unique<lo::SharedPath>();
        QCOMPARE(shared->read(), std::optional<QByteArray>(QByteArray()));
        shared->write("/home/u/a.xlsx");
        QCOMPARE(shared->read(), std::optional<QByteArray>("/home/u/a.xlsx"));
        const QByteArray tooLong(lo::SharedPath::kLength + 10, 'x');
        shared->write(tooLong.constData());
        QCOMPARE(shared->read()->size(), qsizetype(lo::SharedPath::kLength - 1));
    }

    // A second of a writer and a reader on two processors: every path read
    // is one written, whole.
    void readsAreWhole()
    {
        const auto shared = std::make_unique<lo::SharedPath>();
        std::atomic<bool> stop{false};
        std::atomic<quint64> written{0};
        std::thread writer([&] {
            for (quint64 n = 1; !stop.load(std::memory_order_relaxed); ++n) {
                shared->write(pathNumber(n).constData());
                written.store(n, std::memory_order_relaxed);
            }
        });
        quint64 reads = 0, torn = 0, backwards = 0, last = 0, busy = 0;
        QByteArray example;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1000) {
            const std::optional<QByteArray> p = shared->read();
            if (!p) {
                ++busy;
                continue;
            }
            if (p->isEmpty())
                continue;
            ++reads;
            const quint64 n = p->left(p->indexOf('/')).toULongLong();
            if (n == 0 || *p != pathNumber(n)) {
                if (torn++ == 0)
                    example = p->left(80);
                continue;
            }
            backwards += n < last ? 1 : 0;
            last = n;
        }
        stop = true;
        writer.join();
        qInfo("%llu reads of %llu writes, %llu found a write under way each time", reads, written.load(), busy);
        QVERIFY2(torn == 0, qPrintable(QStringLiteral("%1 of %2 reads torn, such as %3")
                                           .arg(torn)
                                           .arg(reads)
                                           .arg(QString::fromLatin1(example))));
        QCOMPARE(backwards, quint64(0));
        QVERIFY(reads > 0);
        QVERIFY(last > 1); // it read more than the first write
    }
};

QTEST_GUILESS_MAIN(TstSharedPath)
#include "tst_shared_path.moc"
