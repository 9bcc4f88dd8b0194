// The main window's state as the options dialog's pages load it and apply it back on OK.

#include "reader/MainFormU.h"

#include "ui/Timer.h"

// Gives the options dialog read and write access to the window's state, mostly plain fields copied
// in and out; the unhide delay is kept only as the interval of TimerAppBarDelay, so reading it
// returns whatever that timer holds.
const TDisplaySettings &TfrmMain::DisplaySettings() const
{
    return FDisplay;
}

void TfrmMain::SetDisplaySettings(const TDisplaySettings &Display)
{
    FDisplay = Display;
}

uint32_t TfrmMain::PanelColor() const
{
    return FPanelColor;
}

bool TfrmMain::StayOnTop() const
{
    return FStayOnTop;
}

bool TfrmMain::LargeButtons() const
{
    return FLargeButtons;
}

int TfrmMain::UnhideDelay() const
{
    return TimerAppBarDelay->Interval();
}

void TfrmMain::SetUnhideDelay(int Ms)
{
    TimerAppBarDelay->SetInterval(Ms);
}

bool TfrmMain::ReadDropText() const
{
    return FReadDropText;
}

// DropTextTarget1Drop checks this flag after each drop, and when it is set presses the
// play-selection button to read the dropped text aloud.
void TfrmMain::SetReadDropText(bool On)
{
    FReadDropText = On;
}

int TfrmMain::StartupState() const
{
    return FStartupState;
}

void TfrmMain::SetStartupState(int State)
{
    FStartupState = State;
}

int TfrmMain::HomeKind() const
{
    return FHomeKind;
}

void TfrmMain::SetHomeKind(int Kind)
{
    FHomeKind = Kind;
}

QString TfrmMain::HomeFile() const
{
    return FHomeFile;
}

void TfrmMain::SetHomeFile(const QString &FileName)
{
    FHomeFile = FileName;
}

// Built fresh on each call from FHomeDir and a fixed name, so SetHomeFile never changes it.
QString TfrmMain::HomeTextFile() const
{
    return FHomeDir + QStringLiteral("HomeStart.txt");
}
