/*
 * Shows an HTML file in an editor with a line-number gutter, HTML colouring and address detection,
 * and writes it back on Save. LoadInto reads the file and records three things: whether the bytes
 * were valid UTF-8, which line end they used, and the file's absolute path. mnuSaveClick uses
 * those three to write the same file with the same line ends, in the same encoding where the text
 * still fits. Every menu handler runs inside lq::guarded, so the exceptions LoadInto and
 * mnuSaveClick throw do not escape the menu callback. Exit reloads the main viewer's current page
 * before closing, so saved edits show there.
 */
#include "discfront/ShowSourceP.h"
#include "discfront/DiscServices.h"
#include "discfront/DiscfrontP.h"
#include "editor/GutterU.h"
#include "editor/HtmlHighlighterU.h"
#include "discfront/OuterSize.h"
#include "editor/PlusMemoU.h"
#include "text/TextCodec8.h"
#include "text/WholeFile.h"
#include "ui/Guard.h"
#include "discfront/frmAboutP.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

namespace {
// 16 * 1024 * 1024 = 16777216 bytes; it is both the size LoadInto accepts and the most it reads.
constexpr qint64 kMaxSourceBytes = 16LL * 1024 * 1024;
// The characters that bound a word for the editor; WordAtCaret, which fills the Find box, stops at
// them.
const QString kSeparators = QStringLiteral("\t $%&,./:;<=>");
} // namespace

TfrmShowSource::TfrmShowSource(QWidget *Parent)
    : QMainWindow(Parent)
{
    setupUi(this);
    // The flags are set before the outer size is asked for, because the frame depends on the
    // window's style.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    (new TOuterSize(this))->Set(QSize(600, 460)); // frame included

    PlusMemoU1 = new TPlusMemoU(panCentral);
    PlusMemoU1->setObjectName(QStringLiteral("PlusMemoU1"));
    PlusMemoU1->SetWordWrap(false);
    PlusMemoU1->SetSeparators(kSeparators);
    // The selection colours are copied from the application palette once, here; a later palette
    // change is not followed.
    PlusMemoU1->SetSelBackColor(QGuiApplication::palette().color(QPalette::Highlight));
    PlusMemoU1->SetSelTextColor(QGuiApplication::palette().color(QPalette::HighlightedText));
    PlusMemoU1->document()->setUndoRedoEnabled(true);
    PlusMemoU1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    PlusMemoU1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The Monospace hint lets a fixed-width family stand in when Courier New is missing; the font
    // goes to both the widget and the document's default so new text uses it too.
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(9);
    PlusMemoU1->setFont(mono);
    PlusMemoU1->document()->setDefaultFont(mono);
    PlusMemoU1->setFrameShape(QFrame::NoFrame);
    // The memo holds only a plain pointer to the highlighter; ownership stays here, which is why
    // the destructor detaches it.
    HtmlHighlighterU1 = std::make_unique<THtmlHighlighterU>();
    PlusMemoU1->SetSyntaxHighlighter(HtmlHighlighterU1.get());
    // Addresses: the editor's URL highlighter; a click opens them through our launcher.
    TUrlHighlighterU &url = PlusMemoU1->UrlHighlighter();
    url.WebURL = Qt::blue;
    url.EmailURL = QColor(0, 128, 0);
    url.OtherURL = Qt::magenta;
    // With Launch off, a click on an address is reported through OnContext (connected next) with
    // its context and character range.
    url.Launch = false;
    lq::connect(PlusMemoU1, &TPlusMemoU::OnContext, this, &TfrmShowSource::MemoContext);
    PlusGutterU1 = new TPlusGutterU(PlusMemoU1, panCentral);
    PlusGutterU1->NumberColor = Qt::blue;
    PlusGutterU1->BackColor = QColor(0xFF, 0xFF, 0xCC);
    PlusGutterU1->NumberFont = QFont(QStringLiteral("Arial"), 8);
    PlusGutterU1->Apply();
    layEditor->addWidget(PlusGutterU1);
    layEditor->addWidget(PlusMemoU1, 1);

    // Turns a handler member pointer into a TNotifyEvent that calls it on this window inside
    // lq::guarded.
    auto on = [this](void (TfrmShowSource::*handler)()) -> TNotifyEvent {
        return [this, handler](QObject *) { lq::guarded([&] { (this->*handler)(); }); };
    };
    auto key = [](const char *k) { return QKeySequence(QString::fromLatin1(k)); };
    MainMenu1 = new TMainMenu(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->SetMenuBar(menuBar1);
    TMenuItem *bar = MainMenu1->Items();
    mnuFile = bar->Add(QStringLiteral("mnuFile"), tr("&File"));
    mnuSave = mnuFile->Add(QStringLiteral("mnuSave"), tr("&Save"), key("Ctrl+S"), on(&TfrmShowSource::mnuSaveClick));
    mnuFileOpen = mnuFile->Add(QStringLiteral("mnuFileOpen"), tr("&Open"), key("Ctrl+O"), on(&TfrmShowSource::mnuFileOpenClick));
    mnuFileOpen->SetVisible(false);
    mnuExit = mnuFile->Add(QStringLiteral("mnuExit"), tr("E&xit"), {}, on(&TfrmShowSource::mnuExitClick));
    mnuEdit = bar->Add(QStringLiteral("mnuEdit"), tr("&Edit"));
    Copy1 = mnuEdit->Add(QStringLiteral("Copy1"), tr("&Copy"), key("Ctrl+C"), on(&TfrmShowSource::Copy1Click));
    Paste1 = mnuEdit->Add(QStringLiteral("Paste1"), tr("&Paste"), key("Ctrl+V"), on(&TfrmShowSource::Paste1Click));
    Cut1 = mnuEdit->Add(QStringLiteral("Cut1"), tr("Cu&t"), key("Ctrl+X"), on(&TfrmShowSource::Cut1Click));
    Selectall1 = mnuEdit->Add(QStringLiteral("Selectall1"), tr("Select &all"), key("Ctrl+A"), on(&TfrmShowSource::Selectall1Click));
    mnuFind = mnuEdit->Add(QStringLiteral("mnuFind"), tr("&Find"), key("Ctrl+F"), on(&TfrmShowSource::mnuFindClick));
    mnuFind->SetVisible(false);
    mnuHelp = bar->Add(QStringLiteral("mnuHelp"), tr("&Help"));
    mnuHelpAbout = mnuHelp->Add(QStringLiteral("mnuHelpAbout"), tr("&About"), {}, on(&TfrmShowSource::mnuHelpAboutClick));

    popMemo = new TPopupMenu(this);
    popMemo->setObjectName(QStringLiteral("popMemo"));
    TMenuItem *pop = popMemo->Items();
    popMemoCopy = pop->Add(QStringLiteral("popMemoCopy"), tr("&Copy"), key("Ctrl+C"), on(&TfrmShowSource::popMemoCopyClick));
    popMemoPaste = pop->Add(QStringLiteral("popMemoPaste"), tr("Paste"), key("Ctrl+V"), on(&TfrmShowSource::popMemoPasteClick));
    popMemoSelectAll = pop->Add(QStringLiteral("popMemoSelectAll"), tr("Select &all"), key("Ctrl+A"),
                                on(&TfrmShowSource::popMemoSelectAllClick));
    popMemoCut = pop->Add(QStringLiteral("popMemoCut"), tr("Cu&t"), key("Ctrl+X"), on(&TfrmShowSource::popMemoCutClick));
    popMemo->AttachTo(PlusMemoU1);

    // The Find dialog is built in code; Cancel only hides it, so FindText keeps its text for the
    // next show.
    FindDialog1 = new QDialog(this);
    FindDialog1->setWindowTitle(tr("Find"));
    auto *fl = new QHBoxLayout(FindDialog1);
    fl->addWidget(new QLabel(tr("Fi&nd what:"), FindDialog1));
    FindText = new QLineEdit(FindDialog1);
    fl->addWidget(FindText, 1);
    auto *buttons = new QDialogButtonBox(Qt::Vertical, FindDialog1);
    buttons->addButton(tr("&Find Next"), QDialogButtonBox::ActionRole);
    connect(buttons->addButton(QDialogButtonBox::Cancel), &QPushButton::clicked, FindDialog1, &QDialog::hide);
    fl->addWidget(buttons);

    lq::guarded([&] { FormCreate(); });
}

TfrmShowSource::~TfrmShowSource()
{
    // Members are destroyed before QMainWindow deletes its child widgets, so without this the memo
    // would outlive the highlighter it points to.
    PlusMemoU1->SetSyntaxHighlighter(nullptr);
}

void TfrmShowSource::MemoContext(int Context, int Start, int Stop)
{
    // Only the address contexts, from urlWebContext to urlFileContext, are acted on; any other
    // context is ignored.
    if (Context < urlWebContext || Context > urlFileContext)
        return;
    // Start and Stop bound a character range of the whole text; for Start 10 and Stop 25 the 15
    // characters from index 10 are taken.
    QString address = PlusMemoU1->GetText().mid(Start, Stop - Start).trimmed();
    if (address.isEmpty())
        return;
    if (Context == urlWebContext && address.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        address.prepend(QLatin1String("http://"));
    else if (Context == urlEmailContext && !address.contains(QLatin1Char(':')))
        address.prepend(QLatin1String("mailto:"));
    DiscServices().Launcher->OpenDocument(address);
}

void TfrmShowSource::FormCreate()
{
    OpenDialogFolder = QCoreApplication::applicationDirPath();
}

void TfrmShowSource::FormActivate()
{
    // Runs on every activation of the window; with no main window the status shows the site name
    // and an empty file name.
    SetStatus(frmMain ? frmMain->Viewer->CurrentFile() : QString());
}

void TfrmShowSource::SetStatus(const QString &FileName)
{
    // The status text is a space, the site name, " : " and the file name.
    StatusBar1->showMessage(QLatin1Char(' ') + MakerSiteName() + QStringLiteral(" : ") + FileName);
}

void TfrmShowSource::LoadInto(const QString &FileName)
{
    // One message serves both failures below, and neither failure touches the editor or
    // FSourceFile.
    const QString error = QStringLiteral("Cannot open file %1").arg(FileName);
    // Non-regular and oversized files are refused before opening.
    if (!IsSmallRegularFile(FileName, kMaxSourceBytes))
        throw std::runtime_error(error.toStdString());
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(error.toStdString());
    // The read is capped again in case the file grew between the check and the read.
    const QByteArray bytes = f.read(kMaxSourceBytes);
    // This flag picks the decoding here and the encoding on Save.
    FSourceUtf8 = LqText::IsValidUtf8(bytes);
    QString text = FSourceUtf8 ? QString::fromUtf8(bytes) : LqText::DecodeCp1252(bytes);
    // The byte-order mark is dropped from the text, and Save does not write one back.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // A single "\r\n" anywhere makes Save put "\r\n" between all lines, so mixed line ends come
    // out uniform.
    FLineEnd = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    PlusMemoU1->SetText(text); // shown from its start
    PlusMemoU1->SetModified(false);
    // The path is stored only after a successful load, so a failed load leaves the Save target as
    // it was.
    FSourceFile = QFileInfo(FileName).absoluteFilePath();
}

void TfrmShowSource::LoadPage(const QString &FileName)
{
    // Unlike mnuFileOpenClick, this does not update the status bar; FormActivate does that on the
    // next activation.
    LoadInto(FileName);
}

void TfrmShowSource::mnuSaveClick()
{
    // Save writes the file whose text the editor holds, never another page's file.
    const QString target = FSourceFile;
    const QString error = QStringLiteral("Cannot create file %1").arg(target);
    // Empty until a file has been loaded, so Save throws before anything is written.
    if (target.isEmpty())
        throw std::runtime_error(error.toStdString());
    QStringList lines = PlusMemoU1->GetLines();
    const QString text = lines.join(FLineEnd);
    QByteArray bytes;
    bool fits = true;
    // For an 8-bit source, every character is checked against the Cp1252 table; one character it
    // cannot hold switches the whole file to UTF-8 rather than losing that character.
    if (!FSourceUtf8) {
        for (QChar c : text)
            if (LqText::UnicodeToCp1252(c.unicode()) < 0) {
                fits = false;
                break;
            }
    }
    if (FSourceUtf8 || !fits) {
        bytes = text.toUtf8();
    } else {
        bytes = LqText::EncodeCp1252(text);
    }
    // A failed write throws the same "Cannot create file" message.
    if (!LqText::WriteWholeFile(target, bytes).Ok)
        throw std::runtime_error(error.toStdString());
}

void TfrmShowSource::mnuExitClick()
{
    // Reloads the viewer's current page from disk so that an edit just saved shows in the main
    // window.
    if (frmMain && !frmMain->Viewer->CurrentFile().isEmpty()) {
        const QString page = frmMain->Viewer->CurrentFile();
        frmMain->Viewer->LoadFromFile(page);
        frmMain->Viewer->Reload();
    }
    close();
}

void TfrmShowSource::mnuFileOpenClick()
{
    // The dialog opens in OpenDialogFolder, which FormCreate sets to the program's folder; an
    // empty result means it was cancelled.
    const QString chosen = DiscServices().Dialogs->OpenFile(
        this, OpenDialogFolder, QStringLiteral("HTML Files (*.htm *.html *.inc);;All files (*)"), QString());
    if (chosen.isEmpty())
        return;
    // If LoadInto throws, SetStatus is skipped and the status keeps the previous name.
    LoadInto(chosen);
    SetStatus(chosen);
}

QString TfrmShowSource::WordAtCaret() const
{
    return PlusMemoU1->GetWordAtCaret();
}

int TfrmShowSource::SelLength() const
{
    return PlusMemoU1->GetSelLength();
}

void TfrmShowSource::mnuFindClick()
{
    const int len = SelLength();
    // With no selection, the word at the caret is used. A selection shorter than 64 characters
    // either way (a backward selection of 10 gives -10, abs 10) is used as it stands. A longer one
    // leaves the previous search text.
    if (len == 0)
        FindText->setText(WordAtCaret());
    else if (std::abs(len) < 64)
        FindText->setText(PlusMemoU1->GetSelText());
    FindDialog1->show();
}

void TfrmShowSource::mnuHelpAboutClick()
{
    // frmAbout is a global that may be null; then nothing happens.
    if (frmAbout)
        frmAbout->ShowModal();
}

void TfrmShowSource::popMemoCopyClick()
{
    PlusMemoU1->copy();
}

void TfrmShowSource::popMemoPasteClick()
{
    PlusMemoU1->paste();
}

void TfrmShowSource::popMemoSelectAllClick()
{
    PlusMemoU1->selectAll();
}

void TfrmShowSource::popMemoCutClick()
{
    PlusMemoU1->cut();
}

bool TfrmShowSource::event(QEvent *Event)
{
    // FormActivate runs first, then the base handler, whose result is returned.
    if (Event->type() == QEvent::WindowActivate)
        lq::guarded([&] { FormActivate(); });
    return QMainWindow::event(Event);
}
