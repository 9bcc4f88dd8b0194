/*
 * Runs an isolated X session for end-to-end tests: a virtual X server, a window manager, and
 * programs launched with a private home and runtime folder under one temporary directory. Start
 * must succeed before anything else, since every helper reaches the server through the display it
 * sets. Windows, properties and input go through the command-line X tools run by Tool, while
 * selection owners, window-manager sync and screen capture talk to the server directly. Launched
 * programs, the window manager and the server are ended in that order when the session is
 * destroyed.
 */
#include "XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// The pause between polls, shared by every wait loop so that each retries at the same rate.
const int PollMs = 20;

// Hard links where the file system allows them (programs are large), else copies.
bool linkOrCopy(const QString &from, const QString &to)
{
    // An existing destination is kept as it is, and a failed hard link, for example across file
    // systems, falls back to a copy.
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (QFileInfo::exists(to))
        return true;
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return QFile::copy(from, to);
}

// Copies, not links: a test may change these files and the shipped ones must stay as they are.
bool copyTree(const QString &from, const QString &to)
{
    // Existing files are not overwritten, and a failure does not stop the walk: ok only records
    // that something failed.
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    bool ok = true;
    while (it.hasNext()) {
        const QString src = it.next();
        // The source path minus the source root, appended to the destination root: from /a and
        // /a/x/y comes to + "/x/y".
        const QString dst = to + src.mid(from.size());
        if (it.fileInfo().isDir())
            ok = QDir().mkpath(dst) && ok;
        else if (!QFileInfo::exists(dst))
            ok = QFile::copy(src, dst) && ok;
    }
    return ok;
}

// "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG, _NET_WM_WINDOW_TYPE_NORMAL"
QStringList atomList(const QString &xprop, const QString &prefix)
{
    QStringList out;
    // Without "=" there is no value, as when the property is not set, and the list is empty.
    const int eq = xprop.indexOf(QLatin1Char('='));
    if (eq < 0)
        return out;
    // With the prefix "_NET_WM_WINDOW_TYPE_", the sample above gives "DIALOG" and "NORMAL".
    for (QString a : xprop.mid(eq + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        a = a.trimmed();
        if (a.startsWith(prefix))
            a = a.mid(prefix.size());
        out << a;
    }
    return out;
}

// "_NET_WORKAREA(CARDINAL) = 0, 0, 1024, 768" gives 0, 0, 1024 and 768; parts that are not whole
// numbers are skipped.
QList<qint64> cardinals(const QString &xprop)
{
    QList<qint64> out;
    const int eq = xprop.indexOf(QLatin1Char('='));
    if (eq < 0)
        return out;
    for (const QString &n : xprop.mid(eq + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 v = n.trimmed().toLongLong(&ok);
        if (ok)
            out << v;
    }
    return out;
}

// Waits a poll's time for a started program, noticing when it has ended (without an event loop
// QProcess learns of that only inside its own waits). False once it is not running.
bool stillRunning(QProcess *p)
{
    // Each wait lasts at most one poll, so the caller's own deadline is still checked between
    // polls.
    if (p->state() == QProcess::Starting)
        p->waitForStarted(PollMs);
    else if (p->state() == QProcess::Running)
        p->waitForFinished(PollMs);
    return p->state() != QProcess::NotRunning;
}

// Why a program that was waited for showed nothing: it ended, or it still runs.
void sayWhyNoWindow(QProcess *p, const QString &what)
{
    if (p->state() == QProcess::NotRunning)
        qWarning("no %s: the program had ended (%s, status %d)", qPrintable(what),
                 p->exitStatus() == QProcess::CrashExit ? "crashed" : "exited", p->exitCode());
    else
        qWarning("no %s: the program is still %s", qPrintable(what),
                 p->state() == QProcess::Starting ? "starting" : "running");
}

void endProcess(QProcess *p)
{
    // A null or finished program needs nothing; otherwise a polite end is tried first, and killing
    // waits up to another three seconds.
    if (!p || p->state() == QProcess::NotRunning)
        return;
    p->terminate();
    if (!p->waitForFinished(3000)) {
        p->kill();
        p->waitForFinished(3000);
    }
}

} // namespace

// The temporary directory owns every file of the session and is removed with it.
TXSession::TXSession() : FRoot(std::make_unique<QTemporaryDir>()) {}

TXSession::~TXSession()
{
    // Programs go before the window manager and the server, so that none of them loses its display
    // while still running.
    for (QProcess *p : std::as_const(FPrograms))
        endProcess(p);
    qDeleteAll(FPrograms);
    endProcess(FWm);
    delete FWm;
    endProcess(FServer);
    delete FServer;
}

QString TXSession::HomeDir() const { return FRoot->path() + QStringLiteral("/home"); }
QString TXSession::ProgramDir() const { return FRoot->path() + QStringLiteral("/app"); }
QString TXSession::RuntimeDir() const { return FRoot->path() + QStringLiteral("/runtime"); }

bool TXSession::Start(int width, int height)
{
    if (!FRoot->isValid()) {
        FError = QStringLiteral("no temporary folder");
        return false;
    }
    // The config, data and cache folders match the XDG variables that Environment points at.
    for (const char *d : {"/home", "/home/.config", "/home/.local/share", "/home/.cache", "/app", "/runtime"})
        QDir().mkpath(FRoot->path() + QLatin1String(d));
    // The XDG rules require the runtime folder to be private to its owner; Qt warns about other
    // permissions.
    QFile::setPermissions(RuntimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // -displayfd: the server picks a free display and tells its number when it is ready.
    FServer = new QProcess;
    FServer->setProcessChannelMode(QProcess::SeparateChannels);
    FServer->setStandardErrorFile(QProcess::nullDevice());
    FServer->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    QByteArray out;
    QDeadlineTimer serverDeadline(60000);
    // Reads until a full line arrives, the server ends, or a minute passes; any of these leaves
    // the loop.
    while (!out.contains('\n') && !serverDeadline.hasExpired() && FServer->state() != QProcess::NotRunning) {
        FServer->waitForReadyRead(200);
        out += FServer->readAllStandardOutput();
    }
    bool ok = false;
    // No number before the deadline, or output that is not a number, means the server did not
    // start.
    const int number = out.trimmed().toInt(&ok);
    if (!ok) {
        FError = QStringLiteral("Xvfb did not start (is it installed?)");
        return false;
    }
    FDisplay = QStringLiteral(":%1").arg(number);

    const QString wmLog = FRoot->path() + QStringLiteral("/openbox.log");
    FWm = new QProcess;
    FWm->setProcessEnvironment(Environment());
    FWm->setProcessChannelMode(QProcess::MergedChannels);
    // The window manager's output goes to a file so that a failure message can quote what it said.
    FWm->setStandardOutputFile(wmLog);
    FWm->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!waitForWindowManager(60000)) {
        QFile log(wmLog);
        // Only the first 2000 bytes are quoted, to keep the error short.
        const QByteArray said = log.open(QIODevice::ReadOnly) ? log.read(2000).trimmed() : QByteArray();
        FError = QStringLiteral("openbox did not become ready on %1 (%2; it said: %3)")
                     .arg(FDisplay, FWm->state() == QProcess::NotRunning ? QStringLiteral("it ended") : QStringLiteral("still running"), QString::fromLocal8Bit(said));
        return false;
    }
    return true;
}

bool TXSession::waitForWindowManager(int timeoutMs)
{
    // Ready once it names its check window on the root and that window names it back.
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (FWm->state() == QProcess::NotRunning)
            return false;
        // On the root window the property reads like "... window id # 0x400001", and the check
        // window must carry the same id.
        const QString root = Property({}, QStringLiteral("_NET_SUPPORTING_WM_CHECK"));
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("window id # (0x[0-9a-fA-F]+)")).match(root);
        if (m.hasMatch()) {
            bool ok = false;
            const quint64 id = m.captured(1).toULongLong(&ok, 16);
            // The second lookup confirms that the window named on the root still exists and
            // belongs to the running manager.
            if (ok && Property(TXWindow{id}, QStringLiteral("_NET_SUPPORTING_WM_CHECK")).contains(m.captured(1)))
                return true;
        }
        QThread::msleep(PollMs);
    }
    return false;
}

bool TXSession::UseProgram(const QString &name)
{
    const QString app = QStringLiteral(LQ_APP_DIR);
    // The program itself is linked; the folders beside it are copied, so tests may change them
    // freely.
    bool ok = linkOrCopy(app + QLatin1Char('/') + name, ProgramDir() + QLatin1Char('/') + name);
    const QStringList entries = QDir(app).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Folders already in the program folder are left as they are, so a second call copies nothing.
    for (const QString &dir : entries)
        if (!QFileInfo::exists(ProgramDir() + QLatin1Char('/') + dir))
            ok = copyTree(app + QLatin1Char('/') + dir, ProgramDir() + QLatin1Char('/') + dir) && ok;
    return ok;
}

QProcessEnvironment TXSession::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These variables could reach the tester's own desktop session or settings, so they are
    // dropped before the session's own are set.
    for (const char *v : {"DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "XAUTHORITY", "LOQUAVERSE_HOME",
                          "SESSION_MANAGER", "XDG_SESSION_TYPE"})
        env.remove(QLatin1String(v));
    env.insert(QStringLiteral("DISPLAY"), FDisplay);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), HomeDir());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), HomeDir() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), HomeDir() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), HomeDir() + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeDir());
    // A value already in the environment wins; the default is added only when none is set.
    if (!env.contains(QStringLiteral("LOQUAVERSE_AUDIO")))
        env.insert(QStringLiteral("LOQUAVERSE_AUDIO"), QStringLiteral("null:50"));
    return env;
}

QProcess *TXSession::Launch(const QString &program, const QStringList &args, const QString &workDir,
                            const QProcessEnvironment &env)
{
    auto *p = new QProcess;
    // The session owns each launched program and ends and deletes it on destruction.
    FPrograms << p;
    // An empty environment means the session's own; a name without a slash is found in the program
    // folder.
    p->setProcessEnvironment(env.isEmpty() ? Environment() : env);
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->setWorkingDirectory(workDir.isEmpty() ? ProgramDir() : workDir);
    // Standard output and error go to the test's own, so a program's messages appear in the test
    // log.
    p->start(program.contains(QLatin1Char('/')) ? program : ProgramDir() + QLatin1Char('/') + program, args);
    // A sanitized program on a loaded machine can take long to start: the waits that follow
    // go on while it is starting.
    p->waitForStarted(60000);
    return p;
}

bool TXSession::WaitForExit(QProcess *p, int timeoutMs)
{
    // A program already ended counts as exited; one that outlives the wait is ended and reported
    // as false.
    if (p->state() == QProcess::NotRunning || p->waitForFinished(timeoutMs))
        return true;
    endProcess(p);
    return false;
}

bool TXSession::CloseWindow(TXWindow w, QProcess *p)
{
    // On a busy desktop the key can come before the window is active and reach nothing: typed
    // again while the window is still shown.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (p->state() == QProcess::NotRunning)
            return true;
        // The key is sent only while the window is shown, so a window already closing is not sent
        // a second Alt+F4.
        if (IsViewable(w))
            Key(w, QStringLiteral("alt+F4"));
        if (p->state() == QProcess::NotRunning || p->waitForFinished(20000))
            return true;
    }
    return WaitForExit(p, 0);
}

QString TXSession::Tool(const QString &program, const QStringList &args, int *exitCode) const
{
    QProcess t;
    // The tool gets the system environment with only the display changed, not the session's
    // private home.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), FDisplay);
    env.remove(QStringLiteral("XAUTHORITY"));
    t.setProcessEnvironment(env);
    t.setStandardErrorFile(QProcess::nullDevice());
    t.start(program, args);
    // A tool that hangs is killed after ten seconds; its exit code then reads -1, as does a crash.
    if (!t.waitForFinished(10000)) {
        t.kill();
        t.waitForFinished();
    }
    if (exitCode)
        *exitCode = t.exitStatus() == QProcess::NormalExit ? t.exitCode() : -1;
    return QString::fromUtf8(t.readAllStandardOutput());
}

QString TXSession::Property(TXWindow w, const QString &name) const
{
    // A null window means the root window.
    const QStringList where = w ? QStringList{QStringLiteral("-id"), QString::number(w.Id)} : QStringList{QStringLiteral("-root")};
    return Tool(QStringLiteral("xprop"), where + QStringList{name}).trimmed();
}

QList<qint64> TXSession::Cardinals(TXWindow w, const QString &name) const
{
    return cardinals(Property(w, name));
}

QRect TXSession::WorkArea() const
{
    const QList<qint64> v = Cardinals({}, QStringLiteral("_NET_WORKAREA"));
    // The first four cardinals are the first desktop's area; fewer give an empty rectangle.
    return v.size() >= 4 ? QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3])) : QRect();
}

TXWindow TXSession::SelectionOwner(const QString &selection) const
{
    // No X tool tells a selection's owner; ask the server directly.
    xcb_connection_t *c = xcb_connect(FDisplay.toLocal8Bit().constData(), nullptr);
    TXWindow owner;
    if (c && !xcb_connection_has_error(c)) {
        const QByteArray name = selection.toLatin1();
        // Only an existing atom is looked up: a name never interned gives no atom, and so no
        // owner.
        xcb_intern_atom_reply_t *a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr);
        if (a && a->atom != XCB_ATOM_NONE) {
            xcb_get_selection_owner_reply_t *o = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a->atom), nullptr);
            if (o)
                owner.Id = o->owner;
            // Replies are owned by the caller and freed with free; a null reply is harmless here.
            std::free(o);
        }
        std::free(a);
    }
    if (c)
        xcb_disconnect(c);
    return owner;
}

bool TXSession::SyncWindowManager(int timeoutMs) const
{
    // The window manager handles what reaches it in order: once it has told the frame it would
    // give a new window of ours (_NET_REQUEST_FRAME_EXTENTS, asked now), it has handled the
    // clicks and keys sent before.
    xcb_connection_t *c = xcb_connect(FDisplay.toLocal8Bit().constData(), nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return false;
    }
    // Unlike the owner lookup, atoms here are created when missing, so the request can always be
    // named.
    const auto atom = [c](const char *name) {
        xcb_intern_atom_reply_t *a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t id = a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(a);
        return id;
    };
    const xcb_atom_t request = atom("_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t probe = xcb_generate_id(c);
    // The probe window asks to hear of its own property changes, the way the extents will arrive.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_EVENT_MASK, &events);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = probe;
    message.type = request;
    // Sent to the root with the redirect masks, so the window manager, not the root, receives the
    // request.
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
    bool answered = false;
    QDeadlineTimer deadline(timeoutMs);
    while (!answered && !deadline.hasExpired() && !xcb_connection_has_error(c)) {
        xcb_generic_event_t *e = xcb_poll_for_event(c);
        if (!e) {
            QThread::msleep(5);
            continue;
        }
        // The top bit marks an event sent by a client; masking it keeps such property notices from
        // being missed.
        if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
            answered = reinterpret_cast<xcb_property_notify_event_t *>(e)->atom == extents;
        // Events other than the extents notice are freed and ignored while waiting.
        std::free(e);
    }
    // The probe is never mapped, so destroying it shows nothing on screen.
    xcb_destroy_window(c, probe);
    xcb_disconnect(c);
    return answered;
}

TXWindow TXSession::Parent(TXWindow w) const
{
    const QString tree = Tool(QStringLiteral("xwininfo"), {QStringLiteral("-tree"), QStringLiteral("-id"), QString::number(w.Id)});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Parent window id: (0x[0-9a-fA-F]+)( \\(the root window\\))?")).match(tree);
    // A parent that is the root window counts as no parent, returned as a null window.
    if (m.hasMatch() && !m.captured(2).isEmpty())
        return {};
    bool ok = false;
    // No match or an unreadable id also gives a null window.
    const quint64 id = m.hasMatch() ? m.captured(1).toULongLong(&ok, 16) : 0;
    return TXWindow{ok ? id : 0};
}

QList<TXWindow> TXSession::Windows(QProcess *p) const
{
    QList<TXWindow> out;
    // A program that never started has no process id and so no windows.
    if (!p || p->processId() <= 0)
        return out;
    const QString list = Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                                          QStringLiteral("--pid"), QString::number(p->processId())});
    for (const QString &line : list.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const quint64 id = line.trimmed().toULongLong(&ok);
        if (ok)
            out << TXWindow{id};
    }
    return out;
}

TXWindow TXSession::WaitForWindow(QProcess *p, const QString &titleRegex, int timeoutMs) const
{
    const QRegularExpression re(titleRegex);
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && p->state() != QProcess::NotRunning) {
        for (const TXWindow &w : Windows(p)) {
            const QStringList types = WindowTypes(w);
            // Override-redirect windows such as menus are skipped, and so is any typed window that
            // is neither normal nor a dialog; an untyped window is kept.
            if (IsOverrideRedirect(w) || (!types.isEmpty() && !types.contains(QLatin1String("NORMAL")) && !types.contains(QLatin1String("DIALOG"))))
                continue;
            // An empty pattern accepts the first window that passes.
            if (titleRegex.isEmpty() || re.match(Title(w)).hasMatch())
                return w;
        }
        // Ends the wait early when the program has ended, instead of polling until the deadline.
        if (!stillRunning(p))
            break;
    }
    // Both outcomes, time out and ended program, are reported with the reason before a null window
    // is returned.
    sayWhyNoWindow(p, QStringLiteral("window titled /%1/").arg(titleRegex));
    return {};
}

bool TXSession::IsOverrideRedirect(TXWindow w) const
{
    return Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w.Id)})
        .contains(QLatin1String("Override Redirect State: yes"));
}

QList<TXWindow> TXSession::Popups(QProcess *p) const
{
    // Menus are the windows that the window manager does not frame; Qt names their type only
    // for some ways of opening them, so the type tells only tooltips apart. A tray icon is not
    // framed either, but it lies inside the tray's window, where no menu does.
    QList<TXWindow> popups;
    for (const TXWindow &w : Windows(p)) {
        // A framed window, or one inside another window such as a tray icon, is not a popup.
        if (!IsOverrideRedirect(w) || Parent(w))
            continue;
        const QStringList types = WindowTypes(w);
        if (!types.contains(QLatin1String("TOOLTIP")) && !types.contains(QLatin1String("NOTIFICATION")))
            popups << w;
    }
    return popups;
}

TXWindow TXSession::Popup(QProcess *p) const
{
    // The first popup found, or a null window when there is none.
    return Popups(p).value(0);
}

TXWindow TXSession::WaitForPopup(QProcess *p, int timeoutMs, TXWindow except) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && p->state() != QProcess::NotRunning) {
        // A submenu opens beside its menu: any popup but the one excepted.
        for (const TXWindow &w : Popups(p))
            if (w.Id != except.Id)
                return w;
        if (!stillRunning(p))
            break;
    }
    sayWhyNoWindow(p, QStringLiteral("menu"));
    return {};
}

bool TXSession::IsViewable(TXWindow w) const
{
    // A window that no longer exists gives no map state either, so it also counts as not viewable.
    return Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w.Id)})
        .contains(QLatin1String("Map State: IsViewable"));
}

bool TXSession::WaitUntilGone(TXWindow w, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // True as soon as the window is unmapped or gone; false only after the whole time has
        // passed with it shown.
        if (!IsViewable(w))
            return true;
        QThread::msleep(PollMs);
    }
    return false;
}

QString TXSession::Title(TXWindow w) const
{
    return Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(w.Id)}).trimmed();
}

QStringList TXSession::WindowTypes(TXWindow w) const
{
    return atomList(Property(w, QStringLiteral("_NET_WM_WINDOW_TYPE")), QStringLiteral("_NET_WM_WINDOW_TYPE_"));
}

QStringList TXSession::WindowState(TXWindow w) const
{
    return atomList(Property(w, QStringLiteral("_NET_WM_STATE")), QStringLiteral("_NET_WM_STATE_"));
}

QRect TXSession::Geometry(TXWindow w) const
{
    const QString info = Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w.Id)});
    auto field = [&](const char *name) {
        // A field that cannot be found reads as zero; the sign is kept because a window may lie
        // partly off screen.
        const QRegularExpressionMatch m = QRegularExpression(QLatin1String(name) + QStringLiteral(":\\s+(-?\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
}

QMargins TXSession::FrameExtents(TXWindow w, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    // Runs at least once, so a zero time limit still reads the property once.
    do {
        const QList<qint64> v = Cardinals(w, QStringLiteral("_NET_FRAME_EXTENTS"));
        if (v.size() == 4)
            return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3])); // left, right, top, bottom
        QThread::msleep(PollMs);
    } while (!deadline.hasExpired());
    return {};
}

QRect TXSession::OuterGeometry(TXWindow w, int timeoutMs) const
{
    const QMargins frame = FrameExtents(w, timeoutMs);
    // When no extents arrive in time the margins are zero and the result is the client area alone.
    return Geometry(w).marginsAdded(frame);
}

void TXSession::Activate(TXWindow w) const
{
    // A null window leaves the active window as it is, and the keys go to that one.
    if (w)
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(w.Id)});
}

void TXSession::Key(TXWindow w, const QString &keys) const
{
    Activate(w);
    // Modifiers the tool finds held are released for the keys, so a stuck one does not change what
    // is sent.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

void TXSession::Type(TXWindow w, const QString &text) const
{
    Activate(w);
    // Twenty milliseconds between keys give the program time to handle each one.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

void TXSession::MouseMove(int x, int y) const
{
    // "--sync" waits until the pointer has moved, so it would wait out the tool's time limit
    // when the pointer is there already (a second click at the same place).
    const QString at = Tool(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    // The newlines make the match exact: without them, X=12 would also be found in X=120.
    if (at.contains(QStringLiteral("X=%1\n").arg(x)) && at.contains(QStringLiteral("Y=%1\n").arg(y)))
        return;
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y)});
}

void TXSession::Click(int x, int y, int button) const
{
    MouseMove(x, y);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::number(button)});
}

void TXSession::ClickIn(TXWindow w, int x, int y, int button) const
{
    const QRect g = Geometry(w);
    // The offsets are relative to the window's top-left corner on the screen.
    Click(g.x() + x, g.y() + y, button);
}

TXImage TXSession::Capture(TXWindow w) const
{
    // Xvfb has no compositing: the root window holds what is on the screen.
    const QRect area = Geometry(w).intersected(QRect(QPoint(0, 0), QSize(1 << 15, 1 << 15)));
    TXImage image;
    if (area.isEmpty())
        return image;
    xcb_connection_t *c = xcb_connect(FDisplay.toLocal8Bit().constData(), nullptr);
    if (c && !xcb_connection_has_error(c)) {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        // Only the part on the screen is read; a window wholly off it gives an empty image.
        const QRect visible = area.intersected(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
        xcb_get_image_reply_t *r = visible.isEmpty() ? nullptr
                                                     : xcb_get_image_reply(c,
                                                                           xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                                                                                         int16_t(visible.x()), int16_t(visible.y()),
                                                                                         uint16_t(visible.width()), uint16_t(visible.height()), ~0u),
                                                                           nullptr);
        // Depth 24 comes as 32 bits a pixel, blue first.
        const qsizetype count = qsizetype(visible.width()) * visible.height();
        // Any other depth, or a reply shorter than four bytes a pixel, leaves the image empty.
        if (r && r->depth == 24 && xcb_get_image_data_length(r) >= count * 4) {
            const uint8_t *data = xcb_get_image_data(r);
            image.Width = visible.width();
            image.Height = visible.height();
            image.Pixels.resize(count);
            // Bytes blue, green, red become 0x00RRGGBB: blue 0x10, green 0x20, red 0x30 give
            // 0x00302010; the fourth byte is dropped.
            for (qsizetype i = 0; i < count; ++i)
                image.Pixels[i] = quint32(data[4 * i]) | quint32(data[4 * i + 1]) << 8 | quint32(data[4 * i + 2]) << 16;
        }
        // The reply may be null, as when nothing was visible; free accepts that.
        std::free(r);
    }
    if (c)
        xcb_disconnect(c);
    return image;
}
