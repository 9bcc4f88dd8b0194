#pragma once
// A real desktop for one test: a private Xvfb server on a free display with the openbox window
// manager, a private HOME, XDG folders and program folder, the programs started there and
// driven by real X input (xdotool), their windows found by window, not by timing.
//
//     TXSession x;
//     QVERIFY2(x.Start(), qPrintable(x.Error()));
//     x.UseProgram("LoquaversePlus2003");               // copied into x.ProgramDir()
//     QProcess *p = x.Launch("LoquaversePlus2003", {"/TEXT=Hello."});
//     const TXWindow w = x.WaitForWindow(p, "Loquaverse");
//     x.Key(w, "alt+f");                                 // the File menu
//     QVERIFY(x.WaitForPopup(p).Id);
//     QRect outer = x.OuterGeometry(w);                  // frame included, once it is known
//
// The test process itself needs no display: everything it does to the desktop goes through the
// X tools, as a user's input would. Every process started here ends with the session.

#include <QList>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

struct TXWindow {
    quint64 Id = 0;
    explicit operator bool() const { return Id != 0; }
};

// What the screen shows in a rectangle: one 0xRRGGBB value per pixel, row by row.
struct TXImage {
    int Width = 0;
    int Height = 0;
    QList<quint32> Pixels;
    quint32 Pixel(int x, int y) const { return Pixels.value(qsizetype(y) * Width + x); }
    bool IsNull() const { return Pixels.isEmpty(); }
    bool operator==(const TXImage &) const = default;
};

class TXSession {
public:
    TXSession();
    ~TXSession();
    TXSession(const TXSession &) = delete;
    TXSession &operator=(const TXSession &) = delete;

    // Starts the X server and the window manager; false with Error() set when either fails.
    bool Start(int width = 1280, int height = 1024);
    QString Error() const { return FError; }
    QString Display() const { return FDisplay; }

    // The private folders. ProgramDir() is where UseProgram() puts programs beside copies of
    // the files they ship with (Language/, MyReadings/, SampleDisc/...), so each test's
    // settings files stay its own.
    QString HomeDir() const;
    QString ProgramDir() const;
    QString RuntimeDir() const;
    bool UseProgram(const QString &name);

    // The environment every started process gets: the session's display on Qt's xcb platform,
    // the private HOME and XDG folders, no D-Bus session and no Wayland display; the test's
    // own LOQUAVERSE_AUDIO, sanitizer options and the like pass through.
    QProcessEnvironment Environment() const;
    // Starts a program of ProgramDir() (or a path) with an argument list; its output goes to
    // the test's. The session owns the process.
    QProcess *Launch(const QString &program, const QStringList &args = {}, const QString &workDir = {},
                     const QProcessEnvironment &env = {});
    // Waits for the process to end; false when it has not ended in time (it is killed then).
    bool WaitForExit(QProcess *p, int timeoutMs = 60000);
    // Closes the window with the window manager's Alt+F4, as a user does, and waits for the
    // process to end; false when it has not ended in time (it is killed then).
    bool CloseWindow(TXWindow w, QProcess *p);

    // Mapped windows of a process (popups included), as the server lists them.
    QList<TXWindow> Windows(QProcess *p) const;
    // The first mapped normal or dialog window of the process, managed by the window manager,
    // whose title matches the regular expression (any title when empty).
    TXWindow WaitForWindow(QProcess *p, const QString &titleRegex = {}, int timeoutMs = 60000) const;
    // A mapped menu window of the process (any unmanaged window but a tooltip), other than `except`.
    TXWindow WaitForPopup(QProcess *p, int timeoutMs = 15000, TXWindow except = {}) const;
    TXWindow Popup(QProcess *p) const;         // the one shown now, if any
    QList<TXWindow> Popups(QProcess *p) const; // all shown now (a menu and its open submenus)
    bool WaitUntilGone(TXWindow w, int timeoutMs = 15000) const;
    bool IsViewable(TXWindow w) const;
    bool IsOverrideRedirect(TXWindow w) const; // not framed by the window manager: menus, tips

    QString Title(TXWindow w) const;
    QStringList WindowTypes(TXWindow w) const; // _NET_WM_WINDOW_TYPE, short names ("NORMAL")
    QStringList WindowState(TXWindow w) const; // _NET_WM_STATE, short names ("ABOVE")
    // The window's own area in root coordinates.
    QRect Geometry(TXWindow w) const;
    // The frame the window manager put around it; waits until _NET_FRAME_EXTENTS is set.
    QMargins FrameExtents(TXWindow w, int timeoutMs = 15000) const;
    // The outer rectangle, frame included (waits for the frame as above).
    QRect OuterGeometry(TXWindow w, int timeoutMs = 15000) const;
    // A property of a window or, with Id 0, of the root window, as xprop prints it.
    QString Property(TXWindow w, const QString &name) const;
    // Its numbers (CARDINAL and the like); empty when it is not set.
    QList<qint64> Cardinals(TXWindow w, const QString &name) const;
    // The work area of the first desktop (_NET_WORKAREA): the screen less the strips that
    // docked windows reserve. Empty when the window manager has not set it.
    QRect WorkArea() const;
    // The window owning an X selection ("_NET_SYSTEM_TRAY_S0"), or none.
    TXWindow SelectionOwner(const QString &selection) const;
    // Waits until the window manager has handled all the input and requests that reached the
    // server before the call (it answers a request made after them); false when it does not
    // answer in time.
    bool SyncWindowManager(int timeoutMs = 15000) const;
    // The window that holds `w`: the window manager's frame for a framed window, the tray's own
    // window for an embedded tray icon; none when `w` lies on the root window itself.
    TXWindow Parent(TXWindow w) const;

    // Input, as a user gives it. Keys use xdotool's names ("alt+f", "ctrl+shift+space",
    // "Escape"); the window is activated first when one is given.
    void Activate(TXWindow w) const;
    void Key(TXWindow w, const QString &keys) const;
    void Type(TXWindow w, const QString &text) const;
    void MouseMove(int x, int y) const;                           // root coordinates
    void Click(int x, int y, int button = 1) const;               // root coordinates
    void ClickIn(TXWindow w, int x, int y, int button = 1) const; // inside the window's own area

    // The pixels the screen shows in the window's own area (null when it cannot be read).
    TXImage Capture(TXWindow w) const;

    // Runs an X tool against the session's display; its standard output.
    QString Tool(const QString &program, const QStringList &args, int *exitCode = nullptr) const;

private:
    bool waitForWindowManager(int timeoutMs);
    QString FError;
    QString FDisplay;
    std::unique_ptr<QTemporaryDir> FRoot;
    QProcess *FServer = nullptr;
    QProcess *FWm = nullptr;
    QList<QProcess *> FPrograms;
};
