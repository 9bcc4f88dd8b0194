#pragma once
// The outer size of a top-level window (its frame included), as the disc's pages and the forms
// ask for it. The frame is known only once the window manager has framed the shown window, and
// it changes with the window's style and with whether the user may size it (a sizeable window
// gets a resize handle); so the size asked for is applied again at each of those moments (show,
// expose, move, and under X11 each time the window manager announces a new frame) and kept
// until the window is sized otherwise.
//
// A page is written by someone else: whatever it asks for, the window keeps at least the least
// size below and lies within the screen's available area (the screen less the panels).

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;
class QWindow;

class TOuterSize : public QObject, public QAbstractNativeEventFilter {
public:
    explicit TOuterSize(QWidget *Window);

    // The least outer size a window is given, whatever is asked (unless the screen is smaller).
    static constexpr int kLeastWidth = 240;
    static constexpr int kLeastHeight = 180;
    // An outer size fitted to the least size and to an available area.
    static QSize Fit(const QSize &Outer, const QRect &Available);

    // Asks for an outer size, fitted; applied now as far as the frame is known, and again
    // whenever the frame changes; the window is moved as far as it must to lie within the
    // available area.
    void Set(const QSize &Outer);
    // Before a style change: the outer size the window has now is asked for again, so that the
    // new frame does not change it, and the window manager is told that the window's place is
    // that of its own area, so that the new frame does not move it.
    void Restyle();
    // After a style change made on the shown window: the size asked for is applied now as far as
    // the frame is known, and again once the window manager has framed the window anew.
    void Restyled();
    // The outer size asked for and not yet reached, else the one the window has (its client
    // size while the frame is not known).
    QSize Current() const;
    bool Pending() const { return FWant.isValid(); }

    bool nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *Result) override;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QWidget *FWindow;
    // Asked for and not yet applied with a known frame.
    QSize FWant;
    // Asked for last, applied again when the window manager gives the window another frame;
    // forgotten once the window gets a client size other than the one given for it.
    QSize FKeep;
    QSize FClient;
    QMargins FApplied; // the frame the client size was last worked out with
    QPointer<QWindow> FHandle;
    void Apply();
    void FrameChanged();
    void WatchHandle();
    QRect Available() const;
    // The frame around the client area; Known is false while the window manager has not framed
    // the window yet.
    QMargins Frame(bool &Known) const;
    // The frame the window manager states for the window now (X11 only): Qt's own figure is
    // renewed only when the window is moved or sized, not when the frame alone changes.
    std::optional<QMargins> WindowManagerFrame() const;
};
