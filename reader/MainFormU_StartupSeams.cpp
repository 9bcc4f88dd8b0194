// Start-up steps carried out by other parts of the window (clipboard modes, the command line,
// the file association, docking): until those parts act here, the settings they own are kept
// so that they are written back unchanged.

#include "MainFormU.h"

#include <stdexcept>

void TfrmMain::ApplyClipboardSetting(int ClipboardType)
{
    // The clipboard-mode menu has five entries; any other value names none.
    if (ClipboardType < 0 || ClipboardType > 4)
        throw std::out_of_range(
            QStringLiteral("List index out of bounds (%1)").arg(ClipboardType).toStdString());
    FClipboardTypeSetting = ClipboardType;
}

int TfrmMain::ClipboardSetting() const
{
    return FClipboardTypeSetting;
}

void TfrmMain::ApplyCommandLine(const QStringList &)
{
}

void TfrmMain::UpdateFileAssociation()
{
}

void TfrmMain::DockAtStart()
{
    FDockPending = true;
}
