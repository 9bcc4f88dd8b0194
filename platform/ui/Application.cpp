#include "ui/Application.h"

#include "ui/MessageService.h"
#include "ui/TerminateSignal.h"
#include "ui/TickCount.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <exception>

namespace {

// Watches Qt's own quit and the last window closing, so that our state follows them.
class TAppWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Quit && o == qApp)
            Application().Terminate();
        // Closing the main form ends the program; whether the close was accepted shows once the
        // form has handled it.
        if (e->type() == QEvent::Close && o && o == Application().MainForm()) {
            QPointer<QWidget> form = static_cast<QWidget *>(o);
            QMetaObject::invokeMethod(
                this, [form] {
                    if (form && form == Application().MainForm() && !form->isVisible())
                        Application().Terminate();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

QString describe(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception &x) {
        const QString m = QString::fromUtf8(x.what());
        return m.isEmpty() ? QStringLiteral("Unexpected failure.") : m;
    } catch (...) {
        return QStringLiteral("Unexpected failure.");
    }
}

} // namespace

TApplication &TApplication::instance()
{
    static TApplication app;
    app.watch();
    return app;
}

void TApplication::watch()
{
    if (FWatching || !qApp)
        return;
    FWatching = true;
    auto *w = new TAppWatcher(qApp);
    qApp->installEventFilter(w);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, w, [] { Application().FTerminated = true; });
    // A new QApplication (tests make one per process) starts live.
    QObject::connect(qApp, &QObject::destroyed, [] { Application().FWatching = false; });
}

QString TApplication::Title() const
{
    if (!FTitle.isEmpty())
        return FTitle;
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void TApplication::SetMainForm(QWidget *form) { FMainForm = form; }

void TApplication::Terminate()
{
    if (FTerminated)
        return;
    FTerminated = true;
    if (qApp)
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TApplication::HandleException(std::exception_ptr e) noexcept
{
    try {
        ShowException(describe(e));
    } catch (...) {
        // Nothing sensible is left to do when showing the failure fails.
    }
}

void TApplication::HandleExceptionAtExit(std::exception_ptr e) noexcept
{
    try {
        const QString message = describe(e);
        std::fprintf(stderr, "%s: %s\n", qPrintable(Title()), message.toLocal8Bit().constData());
        std::fflush(stderr);
        if (lq::TerminateSignalReceived())
            return;
        if (OnException) {
            OnException(message);
            return;
        }
        // The loop has ended, but a request to end it may still wait in the queue: run in the
        // box's own loop it would close the box at once, unseen.
        if (qApp)
            QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);
        lq::MessageBox(nullptr, message, Title(), mbOK, mtError);
    } catch (...) {
    }
}

void TApplication::ShowException(const QString &message)
{
    if (OnException) {
        OnException(message);
        return;
    }
    lq::MessageBox(MainForm(), message, Title(), mbOK, mtError);
}

void TApplication::Minimize()
{
    if (FMainForm)
        FMainForm->showMinimized();
}

void TApplication::Restore()
{
    if (FMainForm && FMainForm->isMinimized())
        FMainForm->showNormal();
}

void TApplication::BringToFront()
{
    if (!FMainForm)
        return;
    if (!FMainForm->isVisible())
        FMainForm->show();
    FMainForm->raise();
    FMainForm->activateWindow();
}

namespace lq {

void reportException(std::exception_ptr e) noexcept { Application().HandleException(e); }

void ProcessMessages()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

TPumpResult PumpMessages(int timeLimitMs, const std::function<bool()> &waitWhile)
{
    const quint32 t0 = GetTickCount();
    // Wakes the wait below regularly, so the time limit and the condition are seen even when no
    // other event comes.
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(5);
    for (;;) {
        if (!waitWhile())
            return TPumpResult::Done;
        if (Application().Terminated())
            return TPumpResult::Terminating;
        if (timeLimitMs >= 0 && TicksSince(t0) >= quint32(timeLimitMs))
            return TPumpResult::TimedOut;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

} // namespace lq

LqApplication::LqApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    Application();
}

bool LqApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        lq::reportException(std::current_exception());
        return false;
    }
}
