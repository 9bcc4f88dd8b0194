// Start-up steps carried out by other parts of the window (docking): until those parts act here,
// the settings they own are kept so that they are written back unchanged.

#include "MainFormU.h"

// Weak: the real definition of the docking unit replaces it.
#define LQ_STARTUP_SEAM __attribute__((weak))

LQ_STARTUP_SEAM void TfrmMain::DockAtStart()
{
    FDockPending = true;
}
