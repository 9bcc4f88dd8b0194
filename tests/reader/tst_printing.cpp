// Print and Print selection: what reaches the page (printed to PDF and read back with
// pdftotext), in Unicode, over several pages; the page margins; the menu item's state; Ctrl+P;
// and the real print preview.

#include "ReaderWindowFixture.h"
#include "reader/ReaderServices.h"

#include "editor/PlusMemoU.h"
#include "ui/Menus.h"
#include "FakeMessageService.h"

#include <QImage>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString kUnicode = QStringLiteral("Plain English first.\n"
                                        "Ελληνικά: καλημέρα κόσμε.\n"
                                        "Русский: привет, мир.\n"
                                        "Français: déjà vu, garçon, œuvre. Polski: źdźbło, łódź.");

// Prints through the window's print command into a PDF file; the text pdftotext reads back
// (blanks and line breaks collapsed to one blank) and the number of pages.
struct TPrintCapture {
    TReaderServicesScope Services; // the real print preview comes back after
    QTemporaryDir Dir;
    QString Pdf;
    int Calls = 0;
    QPageLayout Layout;

    TPrintCapture()
    {
        Pdf = Dir.path() + "/print.pdf";
        ReaderServices().PrintPreview = [this](QWidget *, QPrinter &printer, const std::function<void(QPrinter *)> &paint) {
            ++Calls;
            Layout = printer.pageLayout();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(Pdf);
            paint(&printer);
        };
    }

    // pdftotext's text as it reads it: a line of the page per line, pages ended by form feeds.
    QString RawText() const
    {
        QProcess p;
        p.start("pdftotext", {"-enc", "UTF-8", Pdf, "-"});
        if (!p.waitForFinished(30000))
            return QStringLiteral("<pdftotext did not finish>");
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QString Text(int *pages = nullptr) const
    {
        QProcess p;
        p.start("pdftotext", {"-enc", "UTF-8", Pdf, "-"});
        if (!p.waitForFinished(30000))
            return QStringLiteral("<pdftotext did not finish>");
        if (pages) {
            QProcess info;
            info.start("pdfinfo", {Pdf});
            info.waitForFinished(30000);
            const QRegularExpression re("Pages:\\s+(\\d+)");
            *pages = re.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).toInt();
        }
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }
};

// Prints, with File > Print, a text of `count` lines made from `line` (its %1 the line's number);
// the lines.
QStringList PrintNumberedLines(TReaderWindowFixture &f, int count, const QString &line)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << line.arg(i);
    f.SetText(lines.join('\n'));
    f.Form->Print1Click(Inside(f.Form).Print1());
    return lines;
}

QString Simplified(const QString &s)
{
    return s.simplified();
}

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT

private slots:
    // What is printed: the command, the selection (start, length), the text expected on paper.
    void printedText_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("printed");
        QTest::newRow("Print: the whole text") << "print" << 0 << 0 << Simplified(kUnicode);
        QTest::newRow("Print with a selection: still the whole text") << "print" << 22 << 25
                                                                      << Simplified(kUnicode);
        QTest::newRow("Print selection: only the selection, Greek") << "selection" << 22 << 25
                                                                    << "Ελληνικά: καλημέρα κόσμε.";
        QTest::newRow("Print selection over paragraphs, backwards") << "selection" << 86 << -28
                                                                    << "привет, мир. Français: déjà";
        QTest::newRow("Ctrl+P in the editor: the whole text") << "ctrl+p" << 22 << 25 << Simplified(kUnicode);
    }
    void printedText()
    {
        QFETCH(QString, command);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, printed);
        TPrintCapture capture;
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        f.SetText(kUnicode);
        f.Select(start, length);
        if (command == "print") {
            Inside(w).Print1()->Click();
        } else if (command == "selection") {
            Inside(w).mnuFile()->Click(); // the File menu opens: Print selection is enabled by the selection
            QVERIFY(Inside(w).Printselection1()->Enabled());
            Inside(w).Printselection1()->Click();
        } else {
            w->activateWindow();
            Inside(w).PlusMemo1()->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), Inside(w).PlusMemo1());
            QTest::keyClick(Inside(w).PlusMemo1(), Qt::Key_P, Qt::ControlModifier);
        }
        QCOMPARE(capture.Calls, 1);
        QCOMPARE(capture.Text(), printed);
        QVERIFY(f.Boxes->Shown.isEmpty());
        QCOMPARE(f.SelStart(), start); // the editor is left as it was
        QCOMPARE(f.SelLength(), length);
    }

    void printSelectionNeedsASelection()
    {
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        f.SetText(kUnicode);
        f.Select(3, 0);
        Inside(w).mnuFile()->Click();
        QVERIFY(!Inside(w).Printselection1()->Enabled());
        QVERIFY(Inside(w).Print1()->Enabled());
        f.Select(3, -2);
        Inside(w).mnuFile()->Click();
        QVERIFY(Inside(w).Printselection1()->Enabled());
    }

    // A long text runs over several pages without losing a line at a page break.
    void severalPages()
    {
        TPrintCapture capture;
        TReaderWindowFixture f;
        PrintNumberedLines(f, 150, QStringLiteral("Line %1 of the long text, with enough words to fill it."));
        int pages = 0;
        const QString text = capture.Text(&pages);
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        for (int i = 1; i <= 150; ++i)
            QVERIFY2(text.contains(QStringLiteral("Line %1 of the long text,").arg(i)), qPrintable(QString::number(i)));
        // Margins of the page, in inches: left 0.75, right 0.5, top and bottom 0.75.
        const QMarginsF m = capture.Layout.margins(QPageLayout::Inch);
        QCOMPARE(m, QMarginsF(0.75, 0.75, 0.5, 0.75));
    }

    // Lines too short to wrap, over many pages: pdftotext finds each exactly once, in order
    // (the text layer holds no line twice, also at the page breaks), with nothing else.
    void everyLineOnceInTheTextLayer()
    {
        TPrintCapture capture;
        TReaderWindowFixture f;
        const QStringList lines = PrintNumberedLines(f, 400, QStringLiteral("Source line %1 ends here."));
        int pages = 0;
        capture.Text(&pages);
        QVERIFY2(pages >= 5, qPrintable(QString::number(pages)));
        QStringList printed;
        for (const QString &line : capture.RawText().split(QRegularExpression("[\\n\\f]")))
            if (!line.trimmed().isEmpty())
                printed << line.trimmed();
        QCOMPARE(printed.size(), lines.size());
        QCOMPARE(printed, lines);
    }

    // Black on white, whatever the editor shows: its font colour, background, links and marks.
    void blackOnWhite()
    {
        TPrintCapture capture;
        TReaderWindowFixture f;
        TfrmMain *w = f.Form;
        Inside(w).PlusMemo1()->SetFontColor(QColor(200, 0, 0));
        Inside(w).PlusMemo1()->SetBackColor(QColor(0, 0, 90));
        f.SetText("Red words on blue. See [notes.txt] and www.loquaverse.example now.");
        Inside(w).PlusMemo1()->Model()->FormatAll();
        f.Select(4, 5); // a selection shown in its colours
        w->Print1Click(Inside(w).Print1());
        QProcess render;
        render.start("pdftoppm", {"-r", "40", "-png", "-f", "1", "-l", "1", capture.Pdf, capture.Dir.path() + "/page"});
        QVERIFY(render.waitForFinished(30000));
        QImage page(capture.Dir.path() + "/page-1.png");
        QVERIFY(!page.isNull());
        int dark = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                QVERIFY2(std::abs(c.red() - c.green()) < 16 && std::abs(c.green() - c.blue()) < 16,
                         qPrintable(QStringLiteral("colour %1 at %2,%3").arg(c.name()).arg(x).arg(y)));
                dark += c.lightness() < 128;
            }
        QVERIFY(dark > 20); // something was printed
        QCOMPARE(page.pixelColor(0, 0), QColor(Qt::white));
    }

    // The real preview: opened modally with the pages of the text, closed by the user.
    void previewShowsThePages()
    {
        TReaderWindowFixture f;
        f.SetText(kUnicode);
        int pages = -1;
        QTimer::singleShot(0, [&] {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            QVERIFY(preview);
            auto *widget = preview->findChild<QPrintPreviewWidget *>();
            QVERIFY(widget);
            QTRY_VERIFY(widget->pageCount() > 0);
            pages = widget->pageCount();
            preview->reject();
        });
        f.Form->Print1Click(Inside(f.Form).Print1());
        QCOMPARE(pages, 1);
        QVERIFY(f.Boxes->Shown.isEmpty());
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
