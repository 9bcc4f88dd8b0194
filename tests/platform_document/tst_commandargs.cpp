/*
 * Checks the argument helpers used at start-up: ParseCommandArg sorts one argument into a kind
 * number and value, StateArgToCode and ActionArgToCode turn switch values into codes,
 * AbsoluteDocumentArgs resolves document names against a folder, and HandOverArgs trims what a
 * second start passes on. Each `_data` slot supplies rows that its same-named slot fetches and
 * checks.
 */
#include "document/CommandArgs.h"

#include <QtTest>

class TestCommandArgs : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        // Kind numbers as the rows use them: 1 for /FILE, 2 /STATE, 3 /ACTION, 4 /CLIP, 5 /TEXT,
        // and 0 for a name or an unknown switch.
        QTest::addColumn<QString>("arg");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::newRow("file") << "/FILE=/home/u/a.txt" << 1 << "/home/u/a.txt";
        QTest::newRow("file lower case, quoted") << "/file=\"/tmp/My Doc.lqps\"" << 1 << "/tmp/My Doc.lqps";
        // A lone opening quote is stripped and leaves an empty value.
        QTest::newRow("file single quote") << "/FILE=\"" << 1 << "";
        QTest::newRow("file empty") << "/FILE=" << 1 << "";
        QTest::newRow("state") << "/STATE=2x" << 2 << "2x";
        QTest::newRow("state empty") << "/state=" << 2 << "";
        QTest::newRow("action keeps case") << "/Action=minimize" << 3 << "minimize";
        QTest::newRow("clip") << "/CLIP" << 4 << "";
        QTest::newRow("clip lower case") << "/clip" << 4 << "";
        // A switch matches only whole, so /CLIPBOARD is not /CLIP plus extra letters.
        QTest::newRow("clipboard is a name") << "/CLIPBOARD" << 0 << "";
        // Only the letters a to z change case: a dotless i is no I.
        QTest::newRow("dotless i is a name") << QString::fromUtf8("/cl\u0131p") << 0 << "";
        // Only the outer quotes go; the quotes inside stay in the value.
        QTest::newRow("text quoted") << "/TEXT=\"Hello \"world\"\"" << 5 << "Hello \"world\"";
        QTest::newRow("text keeps case") << "/text=Hello There" << 5 << "Hello There";
        QTest::newRow("text only leading quote") << "/TEXT=\"abc" << 5 << "abc";
        QTest::newRow("unknown switch") << "/X" << 0 << "";
        QTest::newRow("absolute path") << "/home/u/book.txt" << 0 << "";
        QTest::newRow("relative path") << "book.lqnp" << 0 << "";
        QTest::newRow("empty") << "" << 0 << "";
    }
    void parse()
    {
        QFETCH(QString, arg);
        QFETCH(int, kind);
        QFETCH(QString, value);
        const TCommandArg r = ParseCommandArg(arg);
        QCOMPARE(r.Kind, kind);
        QCOMPARE(r.Value, value);
    }

    void codes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("action");
        // One value goes to both functions: one that is no state gives 4, and one that is no
        // action gives 0.
        QTest::newRow("1") << "1" << 0 << 0;
        QTest::newRow("2x") << "2X" << 1 << 0;
        QTest::newRow("3") << "3" << 2 << 0;
        QTest::newRow("4") << "4" << 4 << 0;
        QTest::newRow("empty") << "" << 4 << 0;
        QTest::newRow("close") << "CLOSE" << 4 << 1;
        QTest::newRow("minimize") << "MINIMIZE" << 4 << 2;
        // CLOSED is not read as CLOSE with a suffix.
        QTest::newRow("closed") << "CLOSED" << 4 << 0;
    }
    void codes()
    {
        QFETCH(QString, value);
        QFETCH(int, state);
        QFETCH(int, action);
        QCOMPARE(StateArgToCode(value), state);
        QCOMPARE(ActionArgToCode(value), action);
    }

    void absoluteDocumentArgs()
    {
        // Only bare names and /FILE= values are resolved, and sub/.. is folded away; /TEXT, /CLIP,
        // /STATE, absolute paths, an empty /FILE= and unknown switches pass unchanged.
        const QStringList in{"a.txt", "/FILE=sub/../b.lqps", "/FILE=\"c d.txt\"", "/TEXT=e.txt",
                             "/CLIP", "/STATE=1", "/abs/f.txt", "/FILE=", "/X"};
        const QStringList out{"/work/dir/a.txt", "/FILE=/work/dir/b.lqps", "/FILE=/work/dir/c d.txt",
                              "/TEXT=e.txt", "/CLIP", "/STATE=1", "/abs/f.txt", "/FILE=", "/X"};
        QCOMPARE(AbsoluteDocumentArgs(in, "/work/dir"), out);
    }

    // What a second start hands over: at most ten arguments; document names made absolute and
    // kept whole, however long; every other argument cut to 300 characters.
    void handOverArgs_data()
    {
        QTest::addColumn<QStringList>("in");
        QTest::addColumn<QStringList>("out");
        // This is 286 characters; with '/' and the 254-character name the result is 541
        // characters, far past 300, and still kept whole.
        const QString deep = "/work/" + QString(280, 'd');
        const QString longName = QString(250, 'n') + ".txt";
        QTest::newRow("relative name made absolute past 300 characters")
            << QStringList{longName, "/FILE=" + longName} << QStringList{deep + '/' + longName, "/FILE=" + deep + '/' + longName};
        const QString absolute = "/" + QString(700, 'a') + ".txt";
        QTest::newRow("long absolute name kept whole") << QStringList{absolute} << QStringList{absolute};
        // /TEXT= is 6 characters, so 294 remain to make 300.
        QTest::newRow("text cut to 300") << QStringList{"/TEXT=" + QString(400, 't')}
                                         << QStringList{"/TEXT=" + QString(294, 't')};
        // /ACTION= is 8 characters, so 292 remain.
        QTest::newRow("switch cut to 300") << QStringList{"/ACTION=" + QString(400, 'c')}
                                           << QStringList{"/ACTION=" + QString(292, 'c')};
        QStringList twelve, ten;
        for (int i = 0; i < 12; ++i)
            twelve << "/STATE=" + QString::number(i);
        // The first ten are kept in order and the last two are dropped.
        ten = twelve.mid(0, 10);
        QTest::newRow("ten of twelve") << twelve << ten;
    }
    void handOverArgs()
    {
        QFETCH(QStringList, in);
        QFETCH(QStringList, out);
        // This must be the same folder the rows used to build their expected paths.
        const QString deep = "/work/" + QString(280, 'd');
        QCOMPARE(HandOverArgs(in, deep), out);
    }
};

QTEST_GUILESS_MAIN(TestCommandArgs)
#include "tst_commandargs.moc"
