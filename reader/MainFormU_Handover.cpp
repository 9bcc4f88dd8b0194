// The second start: a later start of the program hands its parameters to the running instance
// and ends; the running instance comes to the front, stops its reading, protects a modified text
// and applies the parameters like its own command line.

#include "MainFormU.h"

#include "CommandArgs.h"
#include "OneInstance.h"
#include "PlusMemoU.h"
#include "ui/Application.h"

#include <QDir>
#include <QGuiApplication>

void TfrmMain::CreateOneInstance()
{
    if (!IsProgramRun())
        return;
    OneInstance1 = new TOneInstance(this);
    OneInstance1->setObjectName(QStringLiteral("OneInstance1"));
    // The running instance has another working folder: relative names are resolved here.
    const QStringList params = HandOverArgs(CommandLineParams(), QDir::currentPath());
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
    if (isMinimized())
        showNormal();
    if (!isVisible() && !FDocked)
        show();
    raise();
    activateWindow();

    // A reading in progress ends before anything of the hand-over is applied. The end-of-reading
    // request of the earlier command line goes first: the handler drops it anyway, and the stop
    // must not carry it out (it would close the window that is being handed a new text).
    FActionCode = 0;
    if (FSpeaking)
        btnResetClick(sbtnVCRStop);

    // A document, a text, or the clipboard in the modes that replace text, would replace a
    // modified text: the save question comes first, and Cancel drops them (switches still apply).
    bool replaces = false;
    for (const QString &arg : Params) {
        const int kind = ParseCommandArg(arg).Kind;
        if (kind == 0 || kind == 1 || kind == 5)
            replaces = true;
        else if (kind == 4 && (ClipboardSetting() == 0 || ClipboardSetting() == 3))
            replaces = true;
    }
    QStringList params = Params;
    if (replaces) {
        bool CanClose = true;
        FormCloseQuery(this, CanClose);
        if (!CanClose) {
            params.clear();
            const bool clipReplaces = ClipboardSetting() == 0 || ClipboardSetting() == 3;
            for (const QString &arg : Params) {
                const int kind = ParseCommandArg(arg).Kind;
                if (kind == 2 || kind == 3 || (kind == 4 && !clipReplaces))
                    params << arg;
            }
        }
    }
    OneInstance1InstanceStarted(OneInstance1, params);
}
