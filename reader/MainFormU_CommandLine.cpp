// The command line: documents, text and switches given to the program (at start-up or handed
// over by a second start) applied by one handler, and the document type's open command kept
// pointing at this program file.

#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"

#include "document/CommandArgs.h"
#include "editor/PlusMemoU.h"
#include "shell/Registry.h"

#include <QCoreApplication>

void TfrmMain::ApplyCommandLine(const QStringList &Params)
{
    // The basic edition takes arguments only from a second start.
    if constexpr (!BasicEdition)
        OneInstance1InstanceStarted(this, Params);
}

void TfrmMain::OneInstance1InstanceStarted(QObject *, const QStringList &Params)
{
    FActionCode = 0;
    FStateArgGiven = false;
    bool applied = false;
    TSpeedButton *button = nullptr;
    QString failure; // why the last document that could not be loaded failed
    for (const QString &arg : Params) {
        const TCommandArg a = ParseCommandArg(arg);
        switch (a.Kind) {
        case 2:
            FStateArgGiven = true;
            FStateArg = StateArgToCode(a.Value);
            break;
        case 3:
            FActionCode = uint8_t(ActionArgToCode(a.Value));
            break;
        case 4:
            button = sbtnVCRPastePlay;
            break;
        default: // 0, 1, 5: the first one that can be applied makes the text
            if (applied)
                break;
            try {
                if (a.Kind == 1) {
                    SetDocument(a.Value, true);
                } else if (a.Kind == 5) {
                    PlusMemo1->SetText(a.Value);
                    PlusMemo1->SetModified(true);
                    // The text did not come from the document's file: Save must not write it
                    // over that file.
                    SetDocument(QString(), false);
                } else {
                    SetDocument(arg, true);
                }
                applied = true;
            } catch (const std::exception &e) {
                failure = QString::fromUtf8(e.what());
                if (FApplyingHandOver) {
                    // Handed over to a running reader: its text (perhaps unsaved) stays, and so
                    // does its reading; the next document or text argument is still tried.
                    break;
                }
                // At start-up: not shown; the next document or text argument is tried, and the
                // reading of the empty text still starts.
                PlusMemo1->SetText(QString());
                PlusMemo1->SetModified(false);
            }
            button = sbtnVCRPlayBegin;
            break;
        }
    }
    if (FApplyingHandOver) {
        // Shown without stopping anything: the status bar says why nothing was loaded.
        ShowHandOverFailure(applied ? QString() : failure);
    }
    if (button) {
        button->SetDown(true);
        btnPlayClick(button);
    }
    // A docked bar that hid itself comes into view.
    if (FDocked)
        ShowDockedBar();
}

void TfrmMain::ShowHandOverFailure(const QString &Message)
{
    // A long path must not widen the window: the panel shows the message cut in the middle to
    // its width, its hint the whole of it.
    StatusPanel(0)->SetText(Message);
}

void TfrmMain::UpdateFileAssociation()
{
    if (!ReaderServices().IsProgramRun())
        return;
    // Rewritten only when the entry exists and names another command; never created here. Each
    // edition names its own program file, so the edition started last owns the association.
    UpdateDocumentAssociation(QCoreApplication::applicationDirPath() + u'/'
                              + QString::fromLatin1(LqEdition::ProgramFile));
}
