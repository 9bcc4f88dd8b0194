// The face-picture chooser of Options > Voices > Pictures as a user opens it: the real program on
// a private X desktop. With the reader always on top the chooser belongs to the options dialog,
// so the window manager keeps it above the dialog instead of under the reader.
#include "XReaderStart.h"

#include <QtTest>

class TestPictureChooserX11 : public QObject {
    Q_OBJECT
private slots:
    void chooserBelongsToTheOptionsDialog();
};

void TestPictureChooserX11::chooserBelongsToTheOptionsDialog()
{
    TXSession x;
    QVERIFY2(x.Start(), qPrintable(x.Error()));
    const TXReader reader = StartReaderWithSettings(x, "[Startup]\nHomeKind=0\nState=0\n[FullScreen]\nStayOnTop=1\n");
    QVERIFY2(reader.Window, qPrintable(reader.Error));
    QProcess *p = reader.Process;
    const TXWindow w = reader.Window;
    QVERIFY2(x.WindowState(w).contains(QStringLiteral("ABOVE")), "the reader is not always on top");

    x.Key(w, QStringLiteral("alt+t"));
    QVERIFY2(x.WaitForPopup(p), "Alt+T opened no Tools menu");
    x.Key({}, QStringLiteral("o"));
    const TXWindow dlg = x.WaitForWindow(p, QStringLiteral("^Options - "));
    QVERIFY2(dlg, "Tools > Options opened no window");
    x.FrameExtents(dlg);

    // A click on Voices > Pictures in the page tree (its fifth line, the lines 18 pixels high);
    // Shift+Tab from the tree goes to the page's last control, Browse.
    x.ClickIn(dlg, 60, 91);
    x.Key(dlg, QStringLiteral("shift+Tab"));
    x.Key(dlg, QStringLiteral("space"));
    const TXWindow chooser = x.WaitForWindow(p, QStringLiteral("^Choose a face picture$"));
    QVERIFY2(chooser, "Browse opened no picture chooser");
    const QString owner = x.Property(chooser, QStringLiteral("WM_TRANSIENT_FOR"));
    QVERIFY2(owner.endsWith(QStringLiteral("0x") + QString::number(dlg.Id, 16)),
             qPrintable(QStringLiteral("%1; the options dialog is 0x%2").arg(owner, QString::number(dlg.Id, 16))));

    x.Key(chooser, QStringLiteral("Escape"));
    QVERIFY2(x.WaitUntilGone(chooser), "Escape did not close the chooser");
    x.Key(dlg, QStringLiteral("alt+F4"));
    QVERIFY(x.WaitUntilGone(dlg));
    QVERIFY2(x.CloseWindow(w, p), "the reader did not close");
}

QTEST_GUILESS_MAIN(TestPictureChooserX11)
#include "tst_picturechooser_x11.moc"
