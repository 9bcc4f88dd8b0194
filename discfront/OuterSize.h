#pragma once
// The outer size of a top-level window (its frame included), as the disc's pages and the forms
// ask for it. The frame is known only once the window manager has framed the shown window, and
// a style change gives the window a new frame; so the size asked for is applied again at each of
// those moments (show, expose, move) until the frame is known, and then kept.
//
// A page is written by someone else: whatever it asks for, the window keeps at least the least
// size below and lies within the screen's available area (the screen less the panels).

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;
class QWindow;

class TOuterSize : public QObject {
public:
    explicit TOuterSize(QWidget *Window);

    // The least outer size a window is given, whatever is asked (unless the screen is smaller).
    static constexpr int kLeastWidth = 240;
    static constexpr int kLeastHeight = 180;
    // An outer size fitted to the least size and to an available area.
    static QSize Fit(const QSize &Outer, const QRect &Available);

    // Asks for an outer size, fitted; applied now as far as the frame is known, and again once
    // it is; the window is moved as far as it must to lie within the available area.
    void Set(const QSize &Outer);
    // Before a style change: the outer size the window has now is asked for again, so that the
    // new frame does not change it; and the frame known now is the old style's, so it is not
    // taken for known until the window manager has framed the window anew.
    void Restyle();
    // The outer size asked for and not yet reached, else the one the window has (its client
    // size while the frame is not known).
    QSize Current() const;
    bool Pending() const { return FWant.isValid(); }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QWidget *FWindow;
    QSize FWant;
    QPointer<QWindow> FHandle;
    // After a style change of a shown window: the old frame stays until the window has been
    // taken off the screen and shown again, framed in its new style.
    enum class TRestyle { None,
                          WaitHidden,
                          WaitShown };
    TRestyle FRestyle = TRestyle::None;
    void Apply();
    void WatchHandle();
    QRect Available() const;
    // The frame around the client area; Known is false while the window manager has not framed
    // the window (in its present style) yet.
    QMargins Frame(bool &Known) const;
};
