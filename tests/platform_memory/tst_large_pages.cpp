#include "memory/LargePages.h"

#include <QFile>
#include <QtTest>
#include <cstdlib>
#include <cstring>

namespace {

// The mapping that holds an address, as the kernel keeps it: its bounds and flags ("hg": advised
// for huge pages).
struct TMapping {
    quintptr Lo = 0, Hi = 0;
    QByteArray Flags = "?";
};

TMapping MappingAt(const void *address)
{
    TMapping found;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return found;
    const auto at = reinterpret_cast<quintptr>(address);
    bool inside = false;
    // A file of /proc has no size: read to its end rather than ask for it.
    const QByteArray all = smaps.readAll();
    for (const QByteArray &raw : all.split('\n')) {
        const QByteArray line = raw.trimmed();
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        if (dash > 0 && space > dash && line.at(0) != 'V') {
            bool ok1 = false, ok2 = false;
            const quintptr lo = line.left(dash).toULongLong(&ok1, 16);
            const quintptr hi = line.mid(dash + 1, space - dash - 1).toULongLong(&ok2, 16);
            inside = ok1 && ok2 && at >= lo && at < hi;
            if (inside) {
                found.Lo = lo;
                found.Hi = hi;
            }
        } else if (inside && line.startsWith("VmFlags:")) {
            found.Flags = line.mid(8);
            return found;
        }
    }
    return found;
}

} // namespace

class TLargePagesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!LargePages::Active())
            QSKIP("the sanitizer's allocator is left as it is");
        if (!QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
            QSKIP("this kernel has no large pages for ordinary memory");
    }

    // How a block came to its size: from malloc, or grown or shrunk by realloc. From the threshold
    // on the block is advised, all of it in one mapping (a mapping split by the advice could no
    // longer grow in place), and its contents survive.
    void blocks_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("advised");
        const qint64 MB = 1 << 20;
        QTest::newRow("malloc 64 MB") << qint64(0) << 64 * MB << true;
        QTest::newRow("malloc at the threshold plus a page") << qint64(0) << 6 * MB << true;
        QTest::newRow("realloc 1 MB to 64 MB") << MB << 64 * MB << true;
        QTest::newRow("realloc 64 MB to 48 MB") << 64 * MB << 48 * MB << true;
        QTest::newRow("malloc 1 MB") << qint64(0) << MB << false;
        QTest::newRow("realloc 64 KB to 1 MB") << 64 * qint64(1024) << MB << false;
    }
    void blocks()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, size);
        QFETCH(bool, advised);
        char *p = nullptr;
        if (first == 0) {
            p = static_cast<char *>(std::malloc(size_t(size)));
        } else {
            p = static_cast<char *>(std::malloc(size_t(first)));
            QVERIFY(p);
            for (qint64 i = 0; i < first; i += 4096)
                p[i] = char(i / 4096);
            p = static_cast<char *>(std::realloc(p, size_t(size)));
        }
        QVERIFY(p);
        const qint64 kept = first == 0 ? 0 : std::min(first, size);
        for (qint64 i = 0; i < kept; i += 4096)
            QCOMPARE(p[i], char(i / 4096));
        std::memset(p, 1, size_t(size));
        const TMapping m = MappingAt(p);
        const auto begin = reinterpret_cast<quintptr>(p);
        std::free(p);
        QCOMPARE(m.Flags.split(' ').contains("hg"), advised);
        if (advised)
            QVERIFY2(m.Lo <= begin && begin + quintptr(size) <= m.Hi, "the block spans several mappings");
    }
};

QTEST_GUILESS_MAIN(TLargePagesTest)
#include "tst_large_pages.moc"
