#include "ShowSourceP.h"
#include "DiscServices.h"
#include "DiscfrontP.h"
#include "GutterU.h"
#include "HtmlHighlighterU.h"
#include "TextCodec8.h"
#include "frmAboutP.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextEdit>

namespace {
constexpr qint64 kMaxSourceBytes = 16LL * 1024 * 1024;
const QString kSeparators = QStringLiteral("\t $%&,./:;<=>");
} // namespace

TfrmShowSource::TfrmShowSource(QWidget *Parent)
    : QMainWindow(Parent)
{
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    resize(600, 460);

    PlusMemoU1 = new QTextEdit(panCentral);
    PlusMemoU1->setObjectName(QStringLiteral("PlusMemoU1"));
    PlusMemoU1->setAcceptRichText(false);
    PlusMemoU1->setLineWrapMode(QTextEdit::NoWrap);
    PlusMemoU1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    PlusMemoU1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(9);
    PlusMemoU1->setFont(mono);
    PlusMemoU1->document()->setDefaultFont(mono);
    PlusMemoU1->setFrameShape(QFrame::NoFrame);
    PlusMemoU1->viewport()->installEventFilter(this);
    PlusMemoU1->viewport()->setMouseTracking(true);
    HtmlHighlighterU1 = new THtmlHighlighterU(PlusMemoU1->document());
    PlusGutterU1 = new TPlusGutterU(PlusMemoU1, panCentral);
    PlusGutterU1->NumberColor = Qt::blue;
    PlusGutterU1->BackColor = QColor(0xFF, 0xFF, 0xCC);
    PlusGutterU1->NumberFont = QFont(QStringLiteral("Arial"), 8);
    PlusGutterU1->Apply();
    layEditor->addWidget(PlusGutterU1);
    layEditor->addWidget(PlusMemoU1, 1);

    popMemo = new QMenu(this);
    popMemo->addActions({popMemoCopy, popMemoPaste, popMemoSelectAll, popMemoCut});
    PlusMemoU1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PlusMemoU1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { popMemo->popup(PlusMemoU1->viewport()->mapToGlobal(p)); });

    // Hidden items keep their shortcuts: they sit on the window, not in a menu.
    for (QAction *a : {mnuSave, mnuFileOpen, mnuExit, Copy1, Paste1, Cut1, Selectall1, mnuFind, mnuHelpAbout})
        addAction(a);
    auto on = [this](QAction *a, void (TfrmShowSource::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { DiscGuarded([&] { (this->*handler)(); }); });
    };
    on(mnuSave, &TfrmShowSource::mnuSaveClick);
    on(mnuFileOpen, &TfrmShowSource::mnuFileOpenClick);
    on(mnuExit, &TfrmShowSource::mnuExitClick);
    on(Copy1, &TfrmShowSource::Copy1Click);
    on(Paste1, &TfrmShowSource::Paste1Click);
    on(Cut1, &TfrmShowSource::Cut1Click);
    on(Selectall1, &TfrmShowSource::Selectall1Click);
    on(mnuFind, &TfrmShowSource::mnuFindClick);
    on(mnuHelpAbout, &TfrmShowSource::mnuHelpAboutClick);
    on(popMemoCopy, &TfrmShowSource::popMemoCopyClick);
    on(popMemoPaste, &TfrmShowSource::popMemoPasteClick);
    on(popMemoSelectAll, &TfrmShowSource::popMemoSelectAllClick);
    on(popMemoCut, &TfrmShowSource::popMemoCutClick);
    // The context menu's own keys would clash with the Edit menu's; the Edit menu serves them.
    for (QAction *a : {popMemoCopy, popMemoPaste, popMemoSelectAll, popMemoCut})
        a->setShortcutContext(Qt::WidgetShortcut);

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

    DiscGuarded([&] { FormCreate(); });
}

void TfrmShowSource::FormCreate()
{
    OpenDialogFolder = QCoreApplication::applicationDirPath();
}

void TfrmShowSource::FormActivate()
{
    SetStatus(frmMain ? frmMain->Viewer->CurrentFile() : QString());
}

void TfrmShowSource::SetStatus(const QString &FileName)
{
    StatusBar1->showMessage(QLatin1Char(' ') + MakerSiteName() + QStringLiteral(" : ") + FileName);
}

void TfrmShowSource::LoadInto(const QString &FileName)
{
    const QString error = QStringLiteral("Cannot open file %1").arg(FileName);
    if (!IsSmallRegularFile(FileName, kMaxSourceBytes))
        throw std::runtime_error(error.toStdString());
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(error.toStdString());
    const QByteArray bytes = f.read(kMaxSourceBytes);
    FSourceUtf8 = LqText::IsValidUtf8(bytes);
    QString text = FSourceUtf8 ? QString::fromUtf8(bytes) : LqText::DecodeCp1252(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    PlusMemoU1->setPlainText(text);
    FSourceFile = QFileInfo(FileName).absoluteFilePath();
}

void TfrmShowSource::LoadPage(const QString &FileName)
{
    LoadInto(FileName);
}

void TfrmShowSource::mnuSaveClick()
{
    // Save writes the file whose text the editor holds, never another page's file.
    const QString target = FSourceFile;
    const QString error = QStringLiteral("Cannot create file %1").arg(target);
    if (target.isEmpty())
        throw std::runtime_error(error.toStdString());
    const QString text = PlusMemoU1->toPlainText();
    QByteArray bytes;
    bool fits = true;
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
#ifdef Q_OS_WIN
    bytes.replace("\n", "\r\n");
#endif
    QSaveFile f(target);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error(error.toStdString());
}

void TfrmShowSource::mnuExitClick()
{
    if (frmMain && !frmMain->Viewer->CurrentFile().isEmpty()) {
        const QString page = frmMain->Viewer->CurrentFile();
        frmMain->Viewer->LoadFromFile(page);
        frmMain->Viewer->Reload();
    }
    close();
}

void TfrmShowSource::mnuFileOpenClick()
{
    const QString chosen = DiscServices().Dialogs->OpenFile(
        this, OpenDialogFolder, QStringLiteral("HTML Files (*.htm *.html *.inc);;All files (*)"), QString());
    if (chosen.isEmpty())
        return;
    LoadInto(chosen);
    SetStatus(chosen);
}

QString TfrmShowSource::WordAtCaret() const
{
    const QTextCursor c = PlusMemoU1->textCursor();
    const QString line = c.block().text();
    const int pos = c.positionInBlock();
    int s = pos, e = pos;
    while (s > 0 && !kSeparators.contains(line[s - 1]))
        --s;
    while (e < line.size() && !kSeparators.contains(line[e]))
        ++e;
    return line.mid(s, e - s);
}

int TfrmShowSource::SelLength() const
{
    const QTextCursor c = PlusMemoU1->textCursor();
    return c.position() - c.anchor();
}

void TfrmShowSource::mnuFindClick()
{
    const int len = SelLength();
    if (len == 0)
        FindText->setText(WordAtCaret());
    else if (std::abs(len) < 64)
        FindText->setText(PlusMemoU1->textCursor().selectedText());
    FindDialog1->show();
}

void TfrmShowSource::mnuHelpAboutClick()
{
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
    if (Event->type() == QEvent::WindowActivate)
        DiscGuarded([&] { FormActivate(); });
    return QMainWindow::event(Event);
}

// Addresses in the text open through the desktop with a single click and show the hand cursor.
bool TfrmShowSource::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == PlusMemoU1->viewport()
        && (Event->type() == QEvent::MouseButtonRelease || Event->type() == QEvent::MouseMove)) {
        auto *me = static_cast<QMouseEvent *>(Event);
        const QTextCursor c = PlusMemoU1->cursorForPosition(me->position().toPoint());
        QString url;
        const bool onUrl = THtmlHighlighterU::UrlAt(c.block().text(), c.positionInBlock(), &url) != THtmlUrlKind::None;
        if (Event->type() == QEvent::MouseMove) {
            PlusMemoU1->viewport()->setCursor(onUrl ? Qt::PointingHandCursor : Qt::IBeamCursor);
        } else if (onUrl && me->button() == Qt::LeftButton && !PlusMemoU1->textCursor().hasSelection()) {
            if (url.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
                url.prepend(QLatin1String("http://"));
            else if (url.contains(QLatin1Char('@')) && !url.contains(QLatin1Char(':')))
                url.prepend(QLatin1String("mailto:"));
            DiscGuarded([&] { DiscServices().Launcher->OpenDocument(url); });
        }
    }
    return QMainWindow::eventFilter(Watched, Event);
}
