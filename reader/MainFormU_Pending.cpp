// Placeholders for handlers whose real definitions live in other files of the window and are not
// all there yet. They are weak: a real definition anywhere in the program replaces them.

#include "MainFormU.h"

#include "pmUSentences.h"
#include "ui/Application.h"

#define LQ_PLACEHOLDER __attribute__((weak))

LQ_PLACEHOLDER void TfrmMain::Loaded() {}
LQ_PLACEHOLDER void TfrmMain::CreateMenusDocuments() {}
LQ_PLACEHOLDER void TfrmMain::CreateMenusStartup() {}

LQ_PLACEHOLDER void TfrmMain::FormCreate(QObject *)
{
    FVersion = QStringLiteral("2003.1.10");
    FSpeakCursor = new TpmuSentences(PlusMemo1);
    FSpeakCursor->DictContext = 0x4000;
    FNavCursor = new TpmuSentences(PlusMemo1);
    FNavCursor->DictContext = 0x4000;
    FHistory = new QStringList;
}

LQ_PLACEHOLDER void TfrmMain::FormCloseQuery(QObject *, bool &CanClose)
{
    CanClose = true;
    if (FSpeaking)
        btnResetClick(this);
}

LQ_PLACEHOLDER void TfrmMain::FormClose(QObject *, int &) {}

LQ_PLACEHOLDER void TfrmMain::FormDestroy(QObject *)
{
    delete FHistory;
    FHistory = nullptr;
}

LQ_PLACEHOLDER void TfrmMain::ApplyDisplaySettings() {}
LQ_PLACEHOLDER void TfrmMain::SetPanelColor(uint32_t) {}
LQ_PLACEHOLDER void TfrmMain::WMMinimizeApp(TMessage &) { Application().Minimize(); }
LQ_PLACEHOLDER void TfrmMain::WMPasteAndPlay(TMessage &) {}
