#pragma once
// The outer size of a top-level window (its frame included), as the disc's pages and the forms
// ask for it. The frame is known only once the window manager has framed the shown window, and
// a style change makes a new native window with a new frame; so the size asked for is applied
// again at each of those moments (show, expose, move) until the frame is known, and then kept.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;
class QWindow;

class TOuterSize : public QObject {
public:
    explicit TOuterSize(QWidget *Window);

    // Asks for an outer size; applied now as far as the frame is known, and again once it is.
    void Set(const QSize &Outer);
    // Before a style change: the outer size the window has now is asked for again, so that the
    // new frame does not change it.
    void Keep();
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
    void Apply();
    void WatchHandle();
    // The frame around the client area; Known is false while the window manager has not framed
    // the window yet.
    QMargins Frame(bool &Known) const;
};
