// The middle button in the editor of either edition, as on every X desktop: it pastes the
// selection (PRIMARY) at the click; with no program owning the selection it does nothing, and
// the reader goes on.
#include "XReaderStart.h"

#include <QtTest>

namespace {

// The text that the owner of the clipboard (or PRIMARY) hands out now, read by another client.
QString clipboardText(const TXSession &x, bool primary = false)
{
    QProcess reader;
    reader.setProcessEnvironment(x.Environment());
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{QStringLiteral("--print")};
    if (primary)
        args.prepend(QStringLiteral("--primary"));
    reader.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lq_clipboard_owner"), args);
    if (!reader.waitForFinished(30000)) {
        reader.kill();
        reader.waitForFinished();
        return QString();
    }
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// Selects the editor's whole text and copies it; the clipboard's text once it is `expected`
// (or whatever it holds when it does not become that in time).
QString copiedEditorText(const TXSession &x, TXWindow w, const QString &expected)
{
    x.Key(w, QStringLiteral("ctrl+a"));
    x.Key(w, QStringLiteral("ctrl+c"));
    QElapsedTimer t;
    t.start();
    QString text;
    while (t.elapsed() < 30000) {
        text = clipboardText(x);
        if (text == expected)
            break;
        QTest::qWait(100);
    }
    return text;
}

} // namespace

class TestMiddleClickX11 : public QObject {
    Q_OBJECT
private slots:
    void middleClickPastesTheSelection_data();
    void middleClickPastesTheSelection();
};

void TestMiddleClickX11::middleClickPastesTheSelection_data()
{
    AddEditionRows();
}

void TestMiddleClickX11::middleClickPastesTheSelection()
{
    QFETCH(QString, program);
    QFETCH(QString, title);
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    const TXReader reader = StartReaderWithSettings(x, "[Startup]\nHomeKind=0\nState=0\n", program, title);
    QVERIFY2(reader.Window, qPrintable(reader.Error)); // placed by the window manager
    QProcess *p = reader.Process;
    const TXWindow w = reader.Window;
    const QRect client = x.Geometry(w);
    const int cx = client.width() / 2, cy = client.height() / 2;

    // Typed into the editor, the caret put back at its start; nothing owns the selection.
    x.ClickIn(w, cx, cy);
    x.Type(w, QStringLiteral("Typed here."));
    x.Key(w, QStringLiteral("ctrl+Home"));
    QVERIFY2(!x.SelectionOwner(QStringLiteral("PRIMARY")), "a program owns PRIMARY already");
    x.ClickIn(w, cx, cy, 2);
    // The reader still answers, and the click pasted nothing.
    QCOMPARE(copiedEditorText(x, w, QStringLiteral("Typed here.")), QStringLiteral("Typed here."));
    QVERIFY2(p->state() == QProcess::Running, "the reader ended at the middle click");

    // Another program selects a text: the middle click pastes it where it is made, below the
    // text (at its end), not at the caret.
    x.Key(w, QStringLiteral("ctrl+Home")); // the whole text is no longer selected
    QProcess owner;
    owner.setProcessEnvironment(x.Environment());
    owner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    owner.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lq_clipboard_owner"),
                {QStringLiteral("--primary"), QStringLiteral("--text"), QStringLiteral(" Pasted.")});
    QElapsedTimer t;
    t.start();
    while (!owner.readAllStandardOutput().contains("ready") && t.elapsed() < 30000 && owner.state() != QProcess::NotRunning)
        owner.waitForReadyRead(100);
    QVERIFY2(x.SelectionOwner(QStringLiteral("PRIMARY")), "the other program does not own PRIMARY");
    QCOMPARE(clipboardText(x, true), QStringLiteral(" Pasted."));
    x.ClickIn(w, cx, cy, 2);
    QCOMPARE(copiedEditorText(x, w, QStringLiteral("Typed here. Pasted.")), QStringLiteral("Typed here. Pasted."));
    owner.closeWriteChannel();
    if (!owner.waitForFinished(5000))
        owner.kill();

    QVERIFY2(p->state() == QProcess::Running, "the reader ended");
    p->kill();
    QVERIFY(x.WaitForExit(p));
}

QTEST_GUILESS_MAIN(TestMiddleClickX11)
#include "tst_middleclick_x11.moc"
