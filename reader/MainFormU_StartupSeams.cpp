// Start-up steps carried out by other parts of the window (clipboard modes, the command line,
// the file association, docking): until those parts act here, the settings they own are kept
// so that they are written back unchanged.

#include "MainFormU.h"

#include "TextCodec8.h"
#include "PlusMemoU.h"
#include "ui/Application.h"

#include <QFile>
#include <stdexcept>

// Weak: the real definitions of the documents, clipboard and command-line units replace them.
#define LQ_STARTUP_SEAM __attribute__((weak))

LQ_STARTUP_SEAM void TfrmMain::SetDocument(const QString &FileName, bool Load)
{
    if (!FileName.isEmpty() && Load) {
        QFile f(FileName);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, f.errorString()).toStdString());
        PlusMemo1->SetText(LqText::Decode8Bit(f.readAll()));
        PlusMemo1->SetModified(false);
    }
    if (FileName == FCurrentFile)
        return;
    FCurrentFile = FileName;
    setWindowTitle(FileName.isEmpty() ? Application().Title() : Application().Title() + QStringLiteral(": ") + FileName);
    if (!FileName.isEmpty() && FHistory) {
        FHistoryChanged = true;
        FHistory->removeAll(FileName);
        FHistory->prepend(FileName);
        while (FHistory->size() > 5)
            FHistory->removeLast();
    }
}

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

LQ_STARTUP_SEAM void TfrmMain::ApplyCommandLine(const QStringList &)
{
}

LQ_STARTUP_SEAM void TfrmMain::UpdateFileAssociation()
{
}

LQ_STARTUP_SEAM void TfrmMain::DockAtStart()
{
    FDockPending = true;
}
