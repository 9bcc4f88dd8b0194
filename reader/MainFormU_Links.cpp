// Links in the text, dropped text, the sample documents and the Help menu (contents, samples,
// the maker's web site, the about box).

#include "reader/MainFormU.h"

#include "shell/DesktopService.h"
#include "document/DocumentFile.h"
#include "reader/NewAbout.h"
#include "editor/PlusMemoU.h"
#include "reader/ProgramFolder.h"
#include "reader/siLang.h"
#include "ui/Application.h"
#include "ui/Menus.h"
#include "ui/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// The samples of the Help menu, by Tag: caption and file in the Help folder.
struct TSample {
    const char *Name;
    const char *Caption;
    const char *File;
};
const TSample kSamples[] = {
    {"mnuSamplesInstructions", QT_TRANSLATE_NOOP("TfrmMain", "Instructions"), "lqInstructions.txt"},
    {"mnuSamplesChallenge", QT_TRANSLATE_NOOP("TfrmMain", "Take the Loquaverse challenge"), "lqChallenge.txt"},
    {"mnuSamplesLongDocs", QT_TRANSLATE_NOOP("TfrmMain", "Read long documents"), "lqOration.txt"},
    {"mnuSamplesChildrenLearn", QT_TRANSLATE_NOOP("TfrmMain", "Children can learn..."), "lqChildren.txt"},
    {"mnuSamplesProofRead", QT_TRANSLATE_NOOP("TfrmMain", "Proofread documents"), "lqProofRead.txt"},
    {"mnuSamplesQuiz", QT_TRANSLATE_NOOP("TfrmMain", "Take a Quiz"), "lqQuiz.txt"},
    {"mnuSamplesReadBookFree", QT_TRANSLATE_NOOP("TfrmMain", "Read books for free"), "lqWarWorlds.txt"},
    {"mnuSamplesSmartLQP", QT_TRANSLATE_NOOP("TfrmMain", "How smart is Loquaverse"), "lqHowSmartIsLoquaverse.txt"},
};

// The shipped, read-only files beside the program.
QString HelpDir()
{
    return ProgramFolder().ProgramDir + QStringLiteral("Help/");
}

// What the desktop could not open, told in the reader's language over its main window.
const char *const kOpenNoOpener = QT_TRANSLATE_NOOP(
    "TfrmMain", "\"%1\" could not be opened: this desktop has no program that opens files and web addresses "
                "(xdg-open or gio).");
const char *const kOpenRefused = QT_TRANSLATE_NOOP(
    "TfrmMain", "The desktop could not open \"%1\": no program is set up for it, or the program failed.");

void ReportOpenFailure(const QUrl &Url, TOpenFailure Failure)
{
    const QString name = Url.isLocalFile() ? QDir::toNativeSeparators(Url.toLocalFile()) : Url.toDisplayString();
    const char *text = Failure == TOpenFailure::NoOpener ? kOpenNoOpener : kOpenRefused;
    lq::MessageDlg(QCoreApplication::translate("TfrmMain", text).arg(lq::ShortenMiddle(name)), mtWarning, mbOK, frmMain);
}

// Text dragged from another program onto the editor: the drop, not Qt's insertion at the drop
// point, goes to the handler. Drags that offer copy or link are taken; the editor's own drags
// (moving its selection) stay the editor's.
class TDropTextTarget : public QObject {
public:
    TDropTextTarget(TPlusMemoU *memo, std::function<void(const QString &)> onDrop)
        : QObject(memo), FMemo(memo), FOnDrop(std::move(onDrop))
    {
        memo->setAcceptDrops(true);
        memo->viewport()->setAcceptDrops(true);
        memo->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::Drop)
            return false;
        auto *e = static_cast<QDropEvent *>(event);
        if (auto *source = qobject_cast<QWidget *>(e->source()); source && (source == FMemo || FMemo->isAncestorOf(source)))
            return false;
        const Qt::DropAction action = e->possibleActions() & Qt::CopyAction   ? Qt::CopyAction
                                      : e->possibleActions() & Qt::LinkAction ? Qt::LinkAction
                                                                              : Qt::IgnoreAction;
        // Files dragged from a file manager come with their addresses as text too: no text drop.
        const QMimeData *data = e->mimeData();
        const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
        const bool files = std::any_of(urls.begin(), urls.end(), [](const QUrl &u) { return u.isLocalFile(); });
        if (!data || files || !data->hasText() || action == Qt::IgnoreAction) {
            e->ignore();
            return true;
        }
        e->setDropAction(action);
        e->accept();
        if (t == QEvent::Drop) {
            const QString text = e->mimeData()->text();
            lq::guarded([&] { FOnDrop(text); });
        }
        return true;
    }

private:
    TPlusMemoU *FMemo;
    std::function<void(const QString &)> FOnDrop;
};

} // namespace

void TfrmMain::CreateMenusHelp()
{
    // Every address the reader hands to the desktop (help, web site, links, the editor's
    // addresses) that the desktop cannot open is told of.
    lq::SetOpenFailureReport(ReportOpenFailure);

    // Content1, the samples and the web site before the upgrade item; the about box last.
    int at = mnuHelpUpgrade && mnuHelpUpgrade->Parent() == mnuHelp ? mnuHelp->IndexOf(mnuHelpUpgrade) : mnuHelp->Count();
    auto insert = [&](const QString &name, const QString &caption, const QKeySequence &key = {},
                      TNotifyEvent onClick = {}) {
        auto *item = new TMenuItem;
        item->setObjectName(name);
        item->SetCaption(caption);
        item->SetShortCut(key);
        item->OnClick = std::move(onClick);
        mnuHelp->Insert(at++, item);
        return item;
    };
    Content1 = insert(QStringLiteral("Content1"), tr("&Contents"), QKeySequence(Qt::Key_F1),
                      lq::handler(this, &TfrmMain::Content1Click));
    insert(QStringLiteral("N13"), QStringLiteral("-"));
    mnuHelpSamples = insert(QStringLiteral("mnuHelpSamples"), tr("Samples"));
    for (int tag = 0; tag < int(std::size(kSamples)); ++tag) {
        TMenuItem *item = mnuHelpSamples->Add(QLatin1String(kSamples[tag].Name), tr(kSamples[tag].Caption), {},
                                              lq::handler(this, &TfrmMain::mnuSamplesClick));
        item->setProperty("Tag", tag);
    }
    insert(QStringLiteral("N7"), QStringLiteral("-"));
    if (mnuHelpUpgrade)
        mnuHelpUpgrade->OnClick = lq::handler(this, &TfrmMain::mnuHelpUpgradeClick);
    at = mnuHelp->Count();
    insert(QStringLiteral("N14"), QStringLiteral("-"));
    Loquaversecom1 = insert(QStringLiteral("Loquaversecom1"), LqShell::MakerSiteName(), {},
                            lq::handler(this, &TfrmMain::Loquaversecom1Click));
    insert(QStringLiteral("N15"), QStringLiteral("-"));
    About1 = insert(QStringLiteral("About1"), tr("&About Loquaverse..."), {}, lq::handler(this, &TfrmMain::About1Click));

    // Document links: "[" to the next "]", blue with the hand cursor, context 1.
    TPlusStartStopKey link;
    link.StartKey = QStringLiteral("[");
    link.StopKey = QStringLiteral("]");
    link.Fore = QColor(0, 0, 255);
    link.Cursor = Qt::PointingHandCursor + 1;
    link.Context = 1;
    PlusMemo1->SetStartStopKeys({link});
    connect(PlusMemo1, &TPlusMemoU::OnContext, this,
            lq::guard([this](int Context, int StartOffset, int StopOffset) {
                PlusMemo1Context(PlusMemo1, Context, StartOffset, StopOffset);
            }));
    new TDropTextTarget(PlusMemo1, [this](const QString &Text) { DropTextTarget1Drop(PlusMemo1, Text); });
}

void TfrmMain::PlusMemo1Context(QObject *, int Context, int StartOffset, int StopOffset)
{
    if (Context != 1)
        return;
    QString text = PlusMemo1->Model()->CopyText(StartOffset, StopOffset - StartOffset);
    if (text.size() <= 2)
        return; // "[]"
    text = text.mid(1, text.size() - 2);
    // Web and mail addresses go to the desktop, whatever they end in.
    for (const char *scheme : {"http:", "https:", "ftp:", "mailto:"}) {
        if (text.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) {
            lq::DesktopService().OpenUrl(QUrl(text, QUrl::TolerantMode));
            return;
        }
    }
    // The folder part runs to the last folder separator (either slash) or drive colon.
    text.replace(u'\\', u'/');
    const qsizetype cut = std::max(text.lastIndexOf(u'/'), text.lastIndexOf(u':'));
    const QString folder = text.left(cut + 1);
    const QString name = text.mid(cut + 1);
    // A relative name belongs beside the document, or beside the program for an untitled text.
    const QString base = FCurrentFile.isEmpty() ? FExeDir : QFileInfo(FCurrentFile).absolutePath() + u'/';
    const QString target = QDir::cleanPath(folder.startsWith(u'/') ? folder + name : base + folder + name);

    if (siLang1)
        siLang1->AddStrings({
            {"LinkNotFound", QT_TRANSLATE_NOOP("TfrmMain", "The linked file \"%1\" was not found.")},
            {"LinkRefused", QT_TRANSLATE_NOOP("TfrmMain", "\"%1\" is a program or a script. Links in a text never start programs.")},
        });
    auto message = [this](const char *key, const char *english, const QString &file) {
        const QString text = siLang1 ? siLang1->GetText(QLatin1String(key)) : tr(english);
        lq::MessageDlg(text.arg(lq::ShortenMiddle(QDir::toNativeSeparators(file))), mtWarning, mbOK, this);
    };
    if (!QFileInfo(target).isFile()) {
        message("LinkNotFound", "The linked file \"%1\" was not found.", target);
        return;
    }
    const QString extension = QFileInfo(name).suffix().toUpper();
    if (extension == QLatin1String("TXT") || extension == QLatin1String("LQPS")) {
        if (PlusMemo1->GetModified()) {
            if (!FCurrentFile.isEmpty()) {
                // Saved without a question; the modified flag is the loaded document's business.
                if (!ConfirmSaveOverCutDocument())
                    return;
                LqDocument::WriteDocument(FCurrentFile, PlusMemo1->GetText());
            } else {
                // An untitled text would be lost: the save question first.
                bool CanClose = true;
                FormCloseQuery(this, CanClose);
                if (!CanClose)
                    return;
            }
        }
        SetDocument(target, true);
        PlusMemo1->SetSelStart(0);
        return;
    }
    if (LqShell::RunsCode(target)) {
        message("LinkRefused", "\"%1\" is a program or a script. Links in a text never start programs.", target);
        return;
    }
    lq::DesktopService().OpenUrl(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
}

void TfrmMain::DropTextTarget1Drop(QObject *Sender, const QString &Text)
{
    if (FSpeaking)
        btnResetClick(Sender);
    // At the caret, wherever the mouse was released.
    const int caret = PlusMemo1->GetSelStart();
    PlusMemo1->SetSelStart(caret);
    PlusMemo1->ScrollInView();
    PlusMemo1->SetSelTextBuf(Text);
    // Selected backwards: the caret stays at the end of the dropped text.
    PlusMemo1->SetSelLength(caret - PlusMemo1->GetSelStart());
    PlusMemo1SelMove(PlusMemo1);
    if (FReadDropText) {
        sbtnVCRPlaySelection->SetDown(true);
        btnPlayClick(sbtnVCRPlaySelection);
    }
}

QString TfrmMain::SampleFileName(int Tag) const
{
    if (Tag < 0 || Tag >= int(std::size(kSamples)))
        return QString();
    return HelpDir() + QLatin1String(kSamples[Tag].File);
}

void TfrmMain::mnuSamplesClick(QObject *Sender)
{
    const QString file = SampleFileName(Sender ? Sender->property("Tag").toInt() : -1);
    if (file.isEmpty())
        return;
    if (FSpeaking)
        btnResetClick(Sender);
    // A modified text, named or not, would be lost: the save question first.
    bool CanClose = true;
    FormCloseQuery(this, CanClose);
    if (!CanClose)
        return;
    SetDocument(file, true);
    // Read from the sample's start, wherever loading left the caret.
    PlusMemo1->SetSelStart(0);
    sbtnVCRPlay->SetDown(true);
    btnPlayClick(sbtnVCRPlay);
}

void TfrmMain::Content1Click(QObject *)
{
    lq::DesktopService().OpenUrl(QUrl::fromLocalFile(HelpDir() + QStringLiteral("Loquaverse.html")));
}

void TfrmMain::Loquaversecom1Click(QObject *)
{
    lq::DesktopService().OpenUrl(QUrl(LqShell::MakerSiteAddress()));
}

void TfrmMain::mnuHelpUpgradeClick(QObject *)
{
    lq::DesktopService().OpenUrl(QUrl(LqShell::MakerSiteAddress()));
}

void TfrmMain::About1Click(QObject *)
{
    TfrmAbout about(this);
    about.setObjectName(QStringLiteral("frmAbout"));
    QString caption = tr("About");
    if (siLang1) {
        siLang1->AddStrings({{"About", QT_TRANSLATE_NOOP("TfrmMain", "About")}});
        caption = siLang1->GetText(QStringLiteral("About"));
    }
    about.setWindowTitle(caption + QStringLiteral(" -") + Application().Title());
    about.lblVersion->setText(Application().Title() + u' ' + FVersion);
    about.exec();
}
