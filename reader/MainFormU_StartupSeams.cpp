// Start-up steps carried out by other parts of the window (clipboard modes, docking): until
// those parts act here, the settings they own are kept so that they are written back unchanged.

#include "MainFormU.h"

#include <stdexcept>

// Weak: the real definitions of the clipboard and docking units replace them.
#define LQ_STARTUP_SEAM __attribute__((weak))

LQ_STARTUP_SEAM void TfrmMain::ApplyClipboardSetting(int ClipboardType)
{
    // The clipboard-mode menu has five entries; any other value names none.
    if (ClipboardType < 0 || ClipboardType > 4)
        throw std::out_of_range(
            QStringLiteral("List index out of bounds (%1)").arg(ClipboardType).toStdString());
    FClipboardTypeSetting = ClipboardType;
}

LQ_STARTUP_SEAM int TfrmMain::ClipboardSetting() const
{
    return FClipboardTypeSetting;
}

LQ_STARTUP_SEAM void TfrmMain::DockAtStart()
{
    FDockPending = true;
}
