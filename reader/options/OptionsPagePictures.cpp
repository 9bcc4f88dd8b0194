/*
 * Runs the Voices > Pictures page. On the first activation of a showing, PageShow makes one
 * TVoiceSaveObject per installed voice, in the same order as the list rows; Record maps a row to
 * its record. Name edits change only the record, but a browsed picture is set on the voice at
 * once. Apply therefore saves the modified records, and Discard gives every voice back the picture
 * file taken when its record was made. Both then clear the list and the records together. List
 * signals are blocked whenever the code itself changes rows, so lbVoicesClick runs only for user
 * clicks or by an explicit call.
 */
#include "reader/options/OptionsPagePictures.h"

#include "language/LQNPLang.h"
#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"
#include "reader/siLang.h"
#include "text/LqIniFile.h"
#include "ui/Guard.h"
#include "ui/MessageService.h"

#include <QPixmap>
#include <QSignalBlocker>
#include <QStyle>

// The record takes the voice's name and picture file at load time; that picture file is what
// Discard restores.
TVoiceSaveObject::TVoiceSaveObject(TLQNPVoice *Voice)
    : Name(Voice->GetScreenName()), PictureFile(Voice->GetScreenImage()), Voice(Voice)
{
}

void TVoiceSaveObject::SaveChanges(TfrmMain *Main)
{
    if (!Modified)
        return;
    // Modified is cleared before anything is written, so a record whose save throws is not tried
    // again by a later call.
    Modified = false;
    Voice->SetScreenName(Name);
    PictureFile = Voice->GetScreenImage();
    // The main window is told before Save, so its face follows the new name and picture even when
    // writing the language file then fails. A null Main skips this step.
    if (Main)
        Main->VoiceFaceChanged(Voice);
    Voice->Save();
}

TOptionsPagePictures::TOptionsPagePictures(TfrmMain *Main, QWidget *Parent) : TOptionsPage(Main, Parent)
{
    setupUi(this);
    imgTip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    // These texts are looked up by key through siLangRTSE1 for the save-failure message and the
    // picture dialog.
    siLangRTSE1 = new TsiLang(this, "TOptionsPagePictures",
                              {{"VoicesNotSaved", QT_TRANSLATE_NOOP("TOptionsPagePictures",
                                                                    "The voice names and pictures could not be saved "
                                                                    "in the language file; the reader uses them "
                                                                    "until it ends.\n\n%1")},
                               {"PictureCaption", QT_TRANSLATE_NOOP("TOptionsPagePictures", "Choose a face picture")},
                               {"PictureFilter", QT_TRANSLATE_NOOP("TOptionsPagePictures",
                                                                   "Pictures (*.jpg *.jpeg *.png *.bmp *.gif);;All files (*)")}});
    connect(lbVoices, &QListWidget::currentRowChanged, this, lq::guard([this] { lbVoicesClick(); }));
    connect(edFaceName, &QLineEdit::textEdited, this, lq::guard([this] { edFaceNameChange(); }));
    connect(btnBrowseFace, &QPushButton::clicked, this, lq::guard([this] { btnBrowseFaceClick(); }));
    // The name field and browse button stay disabled until PageShow finds at least one voice.
    edFaceName->setEnabled(false);
    btnBrowseFace->setEnabled(false);
}

TOptionsPagePictures::~TOptionsPagePictures()
{
    // Records left by a showing that never closed are dropped unsaved.
    const QSignalBlocker block(lbVoices);
    // Signals are blocked so that clearing the list cannot call lbVoicesClick while the records
    // are being destroyed.
    lbVoices->clear();
    FRecords.clear();
}

TVoiceSaveObject *TOptionsPagePictures::Record(int Row) const
{
    // A row of -1 (no current row) or past the end gives nullptr. Every handler checks for that
    // before using the record.
    return Row >= 0 && Row < int(FRecords.size()) ? FRecords[size_t(Row)].get() : nullptr;
}

void TOptionsPagePictures::ClearList()
{
    {
        // The blocker's scope ends here. The records are cleared after the rows, so no row ever
        // points past FRecords.
        const QSignalBlocker block(lbVoices);
        lbVoices->clear();
    }
    FRecords.clear();
    imgFace->clear();
    edFaceName->clear();
    edFaceName->setEnabled(false);
    btnBrowseFace->setEnabled(false);
}

void TOptionsPagePictures::PageShow(bool ShownBefore)
{
    if (ShownBefore)
        return;
    // Records left from an earlier showing are dropped before the list is built again, so rows and
    // records stay index for index.
    ClearList();
    int remembered = -1;
    if (TLQNPLanguageList *languages = GetLanguages()) {
        for (TLQNPLanguage *language : languages->Objects) {
            language->Load();
            for (int v = 0; v < language->Count(); ++v) {
                TLQNPVoice *voice = language->GetVoice(v);
                if (!voice || !voice->IsInstalled())
                    continue;
                FRecords.push_back(std::make_unique<TVoiceSaveObject>(voice));
                // Each addItem is blocked because the first addition makes row 0 current, and
                // lbVoicesClick would then run in the middle of the fill.
                const QSignalBlocker block(lbVoices);
                lbVoices->addItem(language->Name + QStringLiteral(" - ") + voice->GetScreenName());
                if (voice == FMain->Voice())
                    remembered = lbVoices->count() - 1;
            }
        }
    }
    // When the current voice is not listed, the last row is chosen. For example, with three voices
    // that gives row 2.
    if (remembered < 0)
        remembered = lbVoices->count() - 1;
    const bool any = lbVoices->count() > 0;
    edFaceName->setEnabled(any);
    btnBrowseFace->setEnabled(any);
    if (any) {
        {
            const QSignalBlocker block(lbVoices);
            lbVoices->setCurrentRow(remembered);
        }
        // Called directly because a blocked setCurrentRow, or one that leaves the row unchanged,
        // would not show the face and the name.
        lbVoicesClick();
    }
}

void TOptionsPagePictures::lbVoicesClick()
{
    TVoiceSaveObject *record = Record(lbVoices->currentRow());
    if (!record)
        return;
    imgFace->setPixmap(QPixmap::fromImage(record->Voice->GetPicture()));
    // Set by code: the record stays as modified as it was.
    edFaceName->setText(record->Name);
}

void TOptionsPagePictures::edFaceNameChange()
{
    if (TVoiceSaveObject *record = Record(lbVoices->currentRow())) {
        // textEdited fires only for user typing, so only real edits mark the record modified.
        record->Name = edFaceName->text();
        record->Modified = true;
    }
}

void TOptionsPagePictures::btnBrowseFaceClick()
{
    TVoiceSaveObject *record = Record(lbVoices->currentRow());
    if (!record)
        return;
    // The dialog belongs to the options dialog: it stays above it, also when that stays on top.
    const auto choose = [this](const QString &dir) {
        return ReaderServices().PictureDialog(window(), dir, siLangRTSE1->GetText(QStringLiteral("PictureCaption")),
                                              siLangRTSE1->GetText(QStringLiteral("PictureFilter")));
    };
    // BrowsePicture returns false when nothing was chosen, and then neither the face nor Modified
    // changes.
    if (!record->Voice->BrowsePicture(choose))
        return;
    imgFace->setPixmap(QPixmap::fromImage(record->Voice->GetPicture()));
    record->Modified = true;
}

void TOptionsPagePictures::Apply()
{
    QString failure;
    // Every record is tried even after a failure. Only the first error text is kept for the single
    // message.
    for (const auto &record : FRecords) {
        try {
            record->SaveChanges(FMain);
        } catch (const EIniFileError &e) {
            if (failure.isEmpty())
                failure = e.Message;
        }
    }
    // The list is cleared before the message, so the page holds no records while the message box
    // waits.
    ClearList();
    if (!failure.isEmpty())
        lq::MessageDlg(siLangRTSE1->GetText(QStringLiteral("VoicesNotSaved")).arg(failure), mtError, mbOK, this);
}

// Every record gets its picture back, edited or not, and the records are then dropped without
// saving their names.
void TOptionsPagePictures::Discard()
{
    // A picture already copied into the language folder stays there.
    for (const auto &record : FRecords)
        record->Voice->SetScreenImage(record->PictureFile);
    ClearList();
}

void TOptionsPagePictures::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        lq::guarded([&] { retranslateUi(this); });
    TOptionsPage::changeEvent(e);
}
