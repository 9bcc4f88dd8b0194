#include "reader/options/OptionsPageDocument.h"

#include "document/DocumentFile.h"
#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"
#include "ui/Guard.h"
#include "ui/MessageService.h"
#include "ui_OptionsPageDocument.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QStyle>

TOptionsPageDocument::TOptionsPageDocument(TfrmMain *Main, QWidget *Parent)
    : TOptionsPage(Main, Parent), ui(new Ui::TOptionsPageDocument)
{
    ui->setupUi(this);
    ui->imgTip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    FKinds = new QButtonGroup(this);
    FKinds->addButton(ui->rbHomeBlank, 0);
    FKinds->addButton(ui->rbHomeText, 1);
    FKinds->addButton(ui->rbHomeFile, 2);
    lq::connect(ui->btnFileBrowse, &QPushButton::clicked, this, [this] { btnFileBrowseClick(); });
}

TOptionsPageDocument::~TOptionsPageDocument()
{
    delete ui;
}

void TOptionsPageDocument::PageShow(bool ShownBefore)
{
    if (ShownBefore)
        return;
    QString text;
    try {
        text = LqDocument::WithCrLf(LqDocument::ReadDocument(FMain->HomeTextFile()).Text);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // The file's lines each end with a line end; the last one closes the last line and
        // makes no empty line of its own.
        if (text.endsWith(u'\n'))
            text.chop(1);
    } catch (const LqDocument::EDocumentError &) {
        // No home text yet (or none readable): the field starts empty.
    }
    ui->memoHomeText->setPlainText(text);
    ui->memoHomeText->document()->setModified(false);
    ui->lblHomeFile->setText(FMain->HomeFile());
    if (QAbstractButton *kind = FKinds->button(FMain->HomeKind())) {
        kind->setChecked(true);
    } else {
        // A stored kind out of range (a blank start) shows no choice.
        FKinds->setExclusive(false);
        for (QAbstractButton *b : FKinds->buttons())
            b->setChecked(false);
        FKinds->setExclusive(true);
    }
}

void TOptionsPageDocument::Apply()
{
    if (ui->memoHomeText->document()->isModified()) {
        try {
            // Every line ends with CR LF, the last one too.
            QString text = ui->memoHomeText->toPlainText();
            if (!text.isEmpty())
                text += u'\n';
            LqDocument::WriteDocument(FMain->HomeTextFile(), text);
            ui->memoHomeText->document()->setModified(false);
        } catch (const LqDocument::EDocumentError &e) {
            // Said, rather than losing the text without a word; the other choices still apply.
            lq::MessageDlg(tr("The home text could not be saved.\n\n%1").arg(e.Message()), mtError, mbOK, this);
        }
    }
    FMain->SetHomeFile(ui->lblHomeFile->text());
    if (FKinds->checkedId() >= 0)
        FMain->SetHomeKind(FKinds->checkedId());
}

void TOptionsPageDocument::btnFileBrowseClick()
{
    // The reader's open dialog with its preview, starting at the file shown (or in the documents
    // folder); the kind is left as it is.
    const QString shown = ui->lblHomeFile->text();
    const QString start = shown.isEmpty() ? QFileInfo(FMain->HomeTextFile()).absolutePath() : shown;
    const QString filter = QCoreApplication::translate("TfrmMain", "Text files") + QStringLiteral(" (*.txt);;")
                           + QCoreApplication::translate("TfrmMain", "All files") + QStringLiteral(" (*)");
    const QString chosen = ReaderServices().OpenDialog(window(), start, filter);
    if (!chosen.isEmpty())
        ui->lblHomeFile->setText(QFileInfo(chosen).absoluteFilePath());
}

void TOptionsPageDocument::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    TOptionsPage::changeEvent(e);
}
