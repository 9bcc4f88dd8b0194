// The second start: a later start of the program hands its parameters to the running instance
// and ends; the running instance comes to the front, stops its reading, protects a modified text
// and applies the parameters like its own command line.

#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"

#include "document/CommandArgs.h"
#include "document/DocumentFile.h"
#include "instance/OneInstance.h"
#include "editor/PlusMemoU.h"
#include "tray/CoolTrayIcon.h"
#include "ui/Application.h"

#include <QDir>
#include <QGuiApplication>

void TfrmMain::CreateOneInstance()
{
    if (!ReaderServices().IsProgramRun())
        return;
    OneInstance1 = new TOneInstance(this);
    OneInstance1->setObjectName(QStringLiteral("OneInstance1"));
    // The running instance has another working folder: relative names are resolved here.
    const QStringList params = HandOverArgs(ReaderServices().CommandLine(), QDir::currentPath());
    switch (OneInstance1->Start(params)) {
    case TOneInstance::TStartResult::HandedOver:
        // This process ends without showing its window, reading or writing any settings.
        FSecondInstance = true;
        FShowMainForm = false;
        break;
    case TOneInstance::TStartResult::FirstInstance:
        connect(OneInstance1, &TOneInstance::InstanceStarted, this,
                lq::guard([this](const QStringList &Params, const QString &Token) {
                    OneInstanceHandOver(Params, Token);
                }));
        break;
    case TOneInstance::TStartResult::RunAlone:
        // No hand-over was possible: this process runs as an ordinary reader.
        break;
    }
}

void TfrmMain::OneInstanceHandOver(const QStringList &Params, const QString &ActivationToken)
{
    // Come to the front with the token of the start that asked for it, so that the desktop
    // lets the window take the focus.
    if (!ActivationToken.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", ActivationToken.toUtf8());
    if (!FDocked)
        CoolTrayIcon1->ShowMainForm(); // from minimized, or from the tray
    raise();
    activateWindow();

    // What the hand-over brings, as the handler will take it: the first document that can be
    // read, or the first text; /CLIP. A document that cannot be read brings nothing: the text,
    // the reading in progress and an unsaved change stay as they are (the handler says why in
    // the status bar).
    bool applies = false; // a document or a text replaces the editor's text
    bool clip = false;
    for (const QString &arg : Params) {
        const TCommandArg a = ParseCommandArg(arg);
        if (a.Kind == 4) {
            clip = true;
        } else if (!applies && a.Kind == 5) {
            applies = true;
        } else if (!applies && (a.Kind == 0 || a.Kind == 1)) {
            const QString name = a.Kind == 1 ? a.Value : arg;
            try {
                if (!name.isEmpty())
                    LqDocument::CheckDocument(name);
                applies = true;
            } catch (const LqDocument::EDocumentError &) {
            }
        }
    }
    const bool clipReplaces = clip && (ClipboardSetting() == 0 || ClipboardSetting() == 3);

    QStringList params = Params;
    if (applies || clip) {
        // A new reading starts: the one in progress ends first. The end-of-reading request of
        // the earlier command line goes first: the handler drops it anyway, and the stop must
        // not carry it out (it would close the window that is being handed a new text).
        // Switches alone leave the reading going: "/ACTION=" waits for its end.
        FActionCode = 0;
        if (FSpeaking)
            btnResetClick(sbtnVCRStop);
    }
    if (applies || clipReplaces) {
        // A modified text would be replaced: the save question comes first, and Cancel drops
        // what would replace it (the switches still apply).
        bool CanClose = true;
        FormCloseQuery(this, CanClose);
        if (!CanClose) {
            params.clear();
            for (const QString &arg : Params) {
                const int kind = ParseCommandArg(arg).Kind;
                if (kind == 2 || kind == 3 || (kind == 4 && !clipReplaces))
                    params << arg;
            }
        }
    }
    struct THandOverScope {
        bool &Flag;
        explicit THandOverScope(bool &flag) : Flag(flag) { Flag = true; }
        ~THandOverScope() { Flag = false; }
    } scope(FApplyingHandOver);
    OneInstance1InstanceStarted(OneInstance1, params);
}
