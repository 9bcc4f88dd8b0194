// Linked with the program's own main block into discfront_exit_probe: once the main window shows
// its start page, the keyboard moves to the page's first link (Tab) and follows it (Return), as a
// user would. The test's page has the Exit link first, so the program ends through its own exit.
#include "discfront/DiscfrontP.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtTest>

namespace {

void FollowFirstLink()
{
    if (!frmMain || !frmMain->isVisible() || frmMain->Viewer->CurrentFile().isEmpty()) {
        QTimer::singleShot(20, qApp, FollowFirstLink);
        return;
    }
    QTest::keyClick(frmMain->Viewer, Qt::Key_Tab);
    QTest::keyClick(frmMain->Viewer, Qt::Key_Return);
}

void StartProbe()
{
    QTimer::singleShot(0, qApp, FollowFirstLink);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
