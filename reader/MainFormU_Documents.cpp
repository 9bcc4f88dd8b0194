// Documents and the recent-document list: the File menu (New, Open, Close, Save, Save As, Insert
// File, the recent entries, Exit) and SetDocument, the one way any part of the window makes a file
// the current document.

#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"

#include "document/DocumentFile.h"
#include "text/LqIniFile.h"
#include "editor/PlusMemoU.h"
#include "ui/Application.h"
#include "ui/Menus.h"
#include "ui/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextCursor>

namespace {

// The file-type descriptions of the document filter, shown in the interface language.
[[maybe_unused]] constexpr const char *kFilterDescriptions[] = {
    QT_TRANSLATE_NOOP("TfrmMain", "Loquaverse files"),
    QT_TRANSLATE_NOOP("TfrmMain", "Text files"),
    QT_TRANSLATE_NOOP("TfrmMain", "All files"),
};

// The save dialog's own filter, until Save As gives it the document filter.
constexpr const char *kSaveDialogFilter = "Text files (*.txt)|*.txt|All files|*.*";

// "Desc (*.a, *.b)|*.a;*.b|All files|*.*" as a Qt name filter list, the descriptions translated.
QString QtFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts.at(i).trimmed();
        const qsizetype paren = desc.lastIndexOf(u'(');
        if (paren > 0 && desc.endsWith(u')'))
            desc = desc.left(paren).trimmed();
        desc = QCoreApplication::translate("TfrmMain", desc.toUtf8().constData());
        QString patterns = parts.at(i + 1);
        patterns.replace(u';', u' ');
        if (patterns.trimmed() == QLatin1String("*.*"))
            patterns = QStringLiteral("*");
        out << desc + QStringLiteral(" (") + patterns + u')';
    }
    return out.join(QStringLiteral(";;"));
}

// Whether the file name (its last part) has an extension at all.
bool HasExtension(const QString &path)
{
    return QFileInfo(path).fileName().contains(u'.');
}

} // namespace

void TfrmMain::CreateMenusDocuments()
{
    mnuFile->OnClick = lq::handler(this, &TfrmMain::File1Click);
    New1 = mnuFile->Add(QStringLiteral("New1"), tr("&New"), QKeySequence(QStringLiteral("Ctrl+N")),
                        lq::handler(this, &TfrmMain::New1Click));
    Open1 = mnuFile->Add(QStringLiteral("Open1"), tr("&Open..."), QKeySequence(QStringLiteral("Ctrl+O")),
                         lq::handler(this, &TfrmMain::Open1Click));
    Close1 = mnuFile->Add(QStringLiteral("Close1"), tr("&Close"), {}, lq::handler(this, &TfrmMain::Close1Click));
    Save1 = mnuFile->Add(QStringLiteral("Save1"), tr("&Save"), QKeySequence(QStringLiteral("Ctrl+S")),
                         lq::handler(this, &TfrmMain::Save1Click));
    SaveAs1 = mnuFile->Add(QStringLiteral("SaveAs1"), tr("Save &As..."), {}, lq::handler(this, &TfrmMain::SaveAs1Click));
    mnuFile->AddSeparator(QStringLiteral("N1"));
    InsertFile1 = mnuFile->Add(QStringLiteral("InsertFile1"), tr("&Insert File..."), {},
                               lq::handler(this, &TfrmMain::InsertFile1Click));
    mnuFileHistoryStart = mnuFile->AddSeparator(QStringLiteral("mnuFileHistoryStart"));
    mnuFileHistoryStop = mnuFile->AddSeparator(QStringLiteral("mnuFileHistoryStop"));
    Exit1 = mnuFile->Add(QStringLiteral("Exit1"), tr("E&xit"), {}, lq::handler(this, &TfrmMain::Exit1Click));
}

void TfrmMain::SetDocument(const QString &Name, bool Load)
{
    // Kept absolute: a name typed relative to another folder (the command line's) must find the
    // same file from the recent list at the next start.
    const QString FileName = Name.isEmpty() ? Name : QDir::cleanPath(QDir::current().absoluteFilePath(Name));
    if (!FileName.isEmpty() && Load) {
        // Read whole before anything changes: a failure leaves text, name and list as they were.
        const LqDocument::TDocumentText doc = LqDocument::ReadDocument(FileName);
        QString text = doc.Text;
        // The basic edition cuts the text to its limit as it changes; a huge file need not reach
        // the editor whole first (each character counts one position at least).
        if (BasicEdition && text.size() > LqEdition::BasicTextLimit + 2)
            text.truncate(LqEdition::BasicTextLimit + 2);
        FTextCutAtLimit = false;
        PlusMemo1->SetText(text);
        PlusMemo1->SetModified(false);
        FDocumentCutAtNul = doc.CutAtNul;
        FDocumentCutAtLimit = FTextCutAtLimit;
    } else if (FileName != FCurrentFile) {
        FDocumentCutAtNul = false;
        FDocumentCutAtLimit = false;
    }
    if (FileName == FCurrentFile)
        return;
    FCurrentFile = FileName;
    setWindowTitle(FileName.isEmpty() ? Application().Title() : Application().Title() + QStringLiteral(": ") + FileName);
    // A name the settings file cannot give back as it is (a line break, blanks at either end)
    // would name another file next time: it stays out of the list.
    if (FileName.isEmpty() || !FHistory || !TLqIniFile::HoldsExactly(FileName))
        return;
    FHistoryChanged = true;
    // File names compare as the file system does: two names that differ in case are two files.
    const qsizetype i = FHistory->indexOf(FileName);
    // The menu items, once built, stay in step with the entries they show.
    const bool items = FHistoryItems.size() == FHistory->size();
    if (i < 0) {
        FHistory->prepend(FileName);
        if (items)
            FHistoryItems.prepend(nullptr);
        while (FHistory->size() > 5) {
            FHistory->removeLast();
            if (items) {
                // Later, not now: this may run inside that item's own click.
                if (TMenuItem *item = FHistoryItems.takeLast()) {
                    mnuFile->Remove(item);
                    item->deleteLater();
                }
            }
        }
    } else {
        FHistory->move(i, 0);
        if (items)
            FHistoryItems.move(i, 0);
    }
}

void TfrmMain::New1Click(QObject *)
{
    bool CanClose = true;
    FormCloseQuery(this, CanClose);
    if (!CanClose)
        return;
    PlusMemo1->SetText(QString());
    PlusMemo1->SetModified(false);
    SetDocument(QString(), false);
}

void TfrmMain::Close1Click(QObject *)
{
    bool CanClose = true;
    FormCloseQuery(this, CanClose);
    if (!CanClose)
        return;
    // The document's name and the caption stay: a later Save writes to the same file.
    PlusMemo1->SetText(QString());
    PlusMemo1->SetModified(false);
}

QString TfrmMain::RunOpenDialog()
{
    return ReaderServices().OpenDialog(this, FDocDir, QtFilter(FDocumentFilter));
}

void TfrmMain::Open1Click(QObject *)
{
    bool CanClose = true;
    FormCloseQuery(this, CanClose);
    if (!CanClose)
        return;
    const QString name = RunOpenDialog();
    if (!name.isEmpty())
        SetDocument(name, true);
}

bool TfrmMain::ConfirmSaveOverCutDocument()
{
    QString text;
    if (FDocumentCutAtNul)
        text = tr("\"%1\" holds a zero byte; only the text before it was read. "
                  "Saving replaces the whole file with the text shown here.\n\nSave anyway?")
                   .arg(FCurrentFile);
    else if (FDocumentCutAtLimit)
        text = tr("\"%1\" is longer than this edition can hold; only its first %2 characters were read. "
                  "Saving replaces the whole file with the text shown here.\n\nSave anyway?")
                   .arg(FCurrentFile)
                   .arg(LqEdition::BasicTextLimit);
    else
        return true;
    return lq::MessageDlg(text, mtWarning, mbYes | mbNo, this) == mrYes;
}

void TfrmMain::Save1Click(QObject *Sender)
{
    if (FCurrentFile.isEmpty()) {
        SaveAs1Click(Sender);
        return;
    }
    // A document read only in part (up to a zero byte, or to the basic edition's limit) would
    // lose the rest of its file without a word.
    if (!ConfirmSaveOverCutDocument())
        return;
    LqDocument::WriteDocument(FCurrentFile, PlusMemo1->GetText());
    FDocumentCutAtNul = false;
    FDocumentCutAtLimit = false;
    PlusMemo1->SetModified(false);
}

QString TfrmMain::RunSaveDialog(const QString &Start, bool AddExtension)
{
    // The save dialog keeps its own filter until Save As gives it the document filter, which it
    // keeps from then on (the save question shows it too).
    const QString filter = QtFilter(FSaveDialogHasDocumentFilter ? FDocumentFilter : QString::fromLatin1(kSaveDialogFilter));
    QString name = Start;
    for (;;) {
        name = ReaderServices().SaveDialog(this, name, filter);
        if (name.isEmpty())
            return QString();
        if (AddExtension && !HasExtension(name))
            name += QStringLiteral(".lqps");
        // Asked here, about the name that will be written (the dialog would ask about the name
        // typed, not the one with the extension added); No goes back to the dialog.
        const QFileInfo info(name);
        if (!info.exists() && !info.isSymLink())
            return name;
        const QString question = tr("\"%1\" already exists.\nDo you want to replace it?").arg(name);
        if (lq::MessageDlg(question, mtConfirmation, mbYes | mbNo, this) == mrYes)
            return name;
    }
}

void TfrmMain::SaveTextAs(const QString &FileName)
{
    // Written whole and atomically: a failed save leaves an existing file as it was.
    LqDocument::WriteDocument(FileName, PlusMemo1->GetText());
    PlusMemo1->SetModified(false);
}

void TfrmMain::SaveAs1Click(QObject *)
{
    // The dialog starts on the current document's name (or the documents folder).
    FSaveDialogHasDocumentFilter = true;
    const QString name = RunSaveDialog(FCurrentFile.isEmpty() ? FDocDir : FCurrentFile, true);
    if (name.isEmpty())
        return;
    try {
        LqDocument::WriteDocument(name, PlusMemo1->GetText());
        PlusMemo1->SetModified(false);
        SetDocument(name, false);
        FDocumentCutAtNul = false;
        FDocumentCutAtLimit = false;
    } catch (...) {
        SetDocument(QString(), false);
        throw;
    }
}

void TfrmMain::InsertFile1Click(QObject *)
{
    const QString name = RunOpenDialog();
    if (name.isEmpty())
        return;
    const bool wasEmpty = PlusMemo1->GetTextLen() == 0;
    const QStringList lines = LqDocument::ReadDocumentLines(name);
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    if (PlusMemo1->hasFocus()) {
        PlusMemo1->SetSelTextBuf(text);
    } else {
        // Appended as a new last line, in one edit, leaving the caret where it was.
        PlusMemo1->Model()->FinishLoading();
        QTextCursor c(PlusMemo1->document());
        c.movePosition(QTextCursor::End);
        QString t = text;
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        c.insertText(wasEmpty ? t : QStringLiteral("\n") + t);
    }
    if (wasEmpty)
        PlusMemo1->SetModified(false);
}

void TfrmMain::Exit1Click(QObject *)
{
    close();
}

void TfrmMain::File1Click(QObject *)
{
    if (TMenuItem *printSelection = mnuFile->FindItem(QStringLiteral("Printselection1")))
        printSelection->SetEnabled(PlusMemo1->GetSelLength() != 0);
    for (const QPointer<TMenuItem> &item : std::as_const(FHistoryItems)) {
        if (item) {
            mnuFile->Remove(item);
            delete item.data();
        }
    }
    FHistoryItems.clear();
    if (!FHistory)
        return;
    int n = 1;
    for (int i = 0; i < FHistory->size(); ++i) {
        FHistoryItems << nullptr;
        const QString &entry = FHistory->at(i);
        if (entry.isEmpty() || entry == FCurrentFile)
            continue;
        // A '&' of the path is shown as it is, not taken as an accelerator.
        QString shown = entry;
        shown.replace(u'&', QStringLiteral("&&"));
        auto *item = new TMenuItem;
        item->setObjectName(QStringLiteral("mnuHistory%1").arg(i));
        item->SetCaption(QStringLiteral("&%1 %2").arg(n).arg(shown));
        item->setProperty("Tag", i);
        item->OnClick = lq::handler(this, &TfrmMain::HistoryItemClick);
        mnuFile->Insert(mnuFile->IndexOf(mnuFileHistoryStart) + n, item);
        FHistoryItems[i] = item;
        ++n;
    }
}

void TfrmMain::HistoryItemClick(QObject *Sender)
{
    const int index = Sender ? Sender->property("Tag").toInt() : -1;
    if (!FHistory || index < 0 || index >= FHistory->size())
        return;
    const QString name = FHistory->at(index);
    bool CanClose = true;
    FormCloseQuery(this, CanClose);
    if (CanClose)
        SetDocument(name, true);
}
