#pragma once
// TGlideScroller: the reader's slider (speed, font size). A panel with an arrow button at each
// end and a track with a thumb between them; the thumb may show the value. Not a QAbstractSlider:
// every move made by the user (arrow button, held button, track, thumb drag, keys) fires
// OnChange, also when the value did not change; a change made by code (SetPosition, SetMin,
// SetMax, SetReverseDir, SetKind, a layout) never does. A caller that sets the position and
// wants its change handling calls its handler itself.
//
//     sclSpeed->SetKind(tbVertical);  sclSpeed->SetReverseDir(true);   // Max at the top
//     sclSpeed->SetMin(-10); sclSpeed->SetMax(10); sclSpeed->SetPosition(0);
//     sclSpeed->OnChange = [this](QObject *Sender, int ScrollPos) { sclSpeedChange(Sender, ScrollPos); };
// OnChange's Sender is the inner TScroller, not the slider. Handlers run guarded.
// Designer: promote a QWidget to TGlideScroller (header "GlideScroller.h", library lq_controls)
// and set the dynamic properties Min, Max, Position, ReverseDir, Kind (0 horizontal,
// 1 vertical), ThumbSize, ThumbShowText, SmallChange, LargeChange, ColorThumb, ColorBand.

#include "ui/Colors.h"
#include "ui/Events.h"
#include "ui/KeyRouter.h"

#include <QImage>
#include <QWidget>

enum TKindd { tbHorizontal,
              tbVertical };
enum TKind { sbHorizontal,
             sbVertical };

using TOnScroll = std::function<void(QObject *Sender, int ScrollPos)>;

class TGlideScroller;
class TScroller;
class TTimer;

// The track: a lowered panel; a held left press pages toward the press point.
class TTraka : public QWidget {
    Q_OBJECT
public:
    explicit TTraka(TScroller *scroller);
    void TrackClick();
    QPoint PressPoint() const { return FPress; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    void stopTimers();
    TScroller *FScroller;
    QPoint FPress;
    TTimer *FRepeat;
    TTimer *FDelay;
};

// The thumb: a raised panel with the value as caption; dragged with the left button.
class TSetac : public QWidget {
    Q_OBJECT
public:
    explicit TSetac(TScroller *scroller);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &c);
    bool Dragging() const { return FDragging; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    TScroller *FScroller;
    QString FCaption;
    bool FDragging = false;
    QPoint FPress;
};

// The area between the arrow buttons: holds the value and its range.
class TScroller : public QWidget {
    Q_OBJECT
public:
    explicit TScroller(TGlideScroller *slider);

    int Position() const { return FPosition; }
    void SetPosition(int v); // clamped, silent
    int Min() const { return FMin; }
    void SetMin(int v);
    int Max() const { return FMax; }
    void SetMax(int v);
    bool ReverseDir() const { return FReverseDir; }
    void SetReverseDir(bool v);
    TKind Kind() const { return FKind; }
    void SetKind(TKind k);
    int ThumbSize() const { return FThumbSize; }
    void SetThumbSize(int v);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool v);
    int Trk() const { return FTrk; }
    void SetTrk(int v) { FTrk = quint16(v); }
    TColor BojaSetaca() const { return FBojaSetaca; }
    void SetBojaSetaca(TColor c);
    TColor Bojatrake() const { return FBojatrake; }
    void SetBojatrake(TColor c);

    int ThumbPixel() const;
    int PositionFromThumb() const;
    void AfterUserMove();
    void DoScroll();
    // A drag sets the value straight from the thumb's place (no clamping, no snapping).
    void SetPositionDirect(int v) { FPosition = v; }

    TGlideScroller *Slider() const { return FSlider; }
    TTraka *Track() const { return FTrack; }
    TSetac *Thumb() const { return FThumb; }
    void ApplyPosition(); // thumb to ThumbPixel, then the text rule
    void ThumbTextRule();

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    TGlideScroller *FSlider;
    quint16 FTrk = 1;
    TColor FBojaSetaca = clBtnFace;
    TColor FBojatrake = clBtnHighlight;
    bool FShowText = true;
    TTraka *FTrack;
    int FPosition = 0;
    int FMax = 100;
    int FMin = 0;
    quint8 FThumbSize = 25;
    TSetac *FThumb;
    TKind FKind = sbHorizontal;
    bool FReverseDir = false;
};

// An arrow button: flat, with a triangle; steps on release over it and repeats while held.
class TGlideArrowButton : public QWidget {
    Q_OBJECT
public:
    TGlideArrowButton(TGlideScroller *slider, bool up);
    void Step(); // one step, then AfterUserMove, then the click event
    void SetGlyph(const QImage &img)
    {
        FGlyph = img;
        update();
    }
    bool IsUp() const { return FUp; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    void stopTimers();
    TGlideScroller *FSlider;
    bool FUp;
    bool FHover = false;
    bool FPressed = false;
    QImage FGlyph;
    TTimer *FRepeat;
    TTimer *FDelay;
};
using TButtonUp = TGlideArrowButton;
using TButtonDown = TGlideArrowButton;

class TGlideScroller : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(bool ReverseDir READ ReverseDir WRITE SetReverseDir)
    Q_PROPERTY(int Kind READ KindInt WRITE SetKindInt)
    Q_PROPERTY(int ThumbSize READ ThumbSize WRITE SetThumbSize)
    Q_PROPERTY(bool ThumbShowText READ ThumbShowText WRITE SetThumbShowText)
    Q_PROPERTY(int SmallChange READ SmallChange WRITE SetSmallChange)
    Q_PROPERTY(int LargeChange READ LargeChange WRITE SetLargeChange)
    Q_PROPERTY(uint ColorThumb READ ColorThumb WRITE SetColorThumb)
    Q_PROPERTY(uint ColorBand READ ColorBand WRITE SetColorBand)
    Q_PROPERTY(uint Color READ Color WRITE SetColor)
    Q_PROPERTY(QString HintSecondLine READ HintSecondLine WRITE SetHintSecondLine)
public:
    explicit TGlideScroller(QWidget *parent = nullptr);

    QString Version() const;
    QString HintSecondLine() const { return FHintSecondLine; }
    void SetHintSecondLine(const QString &s);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString &h) { setToolTip(h); }
    int SmallChange() const { return FSmallChange; }
    void SetSmallChange(int v) { FSmallChange = quint16(v); }
    int LargeChange() const { return FScroller->Trk(); }
    void SetLargeChange(int v) { FScroller->SetTrk(v); }
    TColor ColorThumb() const { return FScroller->BojaSetaca(); }
    void SetColorThumb(TColor c) { FScroller->SetBojaSetaca(c); }
    TColor ColorBand() const { return FScroller->Bojatrake(); }
    void SetColorBand(TColor c) { FScroller->SetBojatrake(c); }
    bool ThumbShowText() const { return FScroller->ShowText(); }
    void SetThumbShowText(bool v) { FScroller->SetShowText(v); }
    int ThumbSize() const { return FScroller->ThumbSize(); }
    void SetThumbSize(int v) { FScroller->SetThumbSize(v); }
    int Min() const { return FScroller->Min(); }
    void SetMin(int v) { FScroller->SetMin(v); }
    int Max() const { return FScroller->Max(); }
    void SetMax(int v) { FScroller->SetMax(v); }
    int Position() const { return FScroller->Position(); }
    void SetPosition(int v) { FScroller->SetPosition(v); }
    TKindd Kind() const { return FKind; }
    void SetKind(TKindd k);
    void SetKind(TKind k) { SetKind(k == sbVertical ? tbVertical : tbHorizontal); }
    bool ReverseDir() const { return FScroller->ReverseDir(); }
    void SetReverseDir(bool v) { FScroller->SetReverseDir(v); }
    TColor Color() const { return FColor; }
    void SetColor(TColor c);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool v) { setEnabled(v); }

    TOnScroll OnChange;        // Sender: the TScroller
    TOnScroll OnDropThumb;     // Sender: the TScroller
    TNotifyEvent OnClickBtnLT; // Sender: the left/top button
    TNotifyEvent OnClickBtnRD; // Sender: the right/bottom button
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;
    TKeyEvent OnKeyDown; // every key, after the slider's own handling

    TScroller *Scroller() const { return FScroller; }
    TGlideArrowButton *ButtonUp() const { return FButtonUp; }
    TGlideArrowButton *ButtonDown() const { return FButtonDown; }

    // The arrow pictures by name ("levoScroller", "desnoScroller", "goreScroller",
    // "doleScroller", any case): black triangles on magenta 0x00FF00FF.
    static QImage ArrowImage(const QString &name);

    // Pointer entry and exit, from the slider or one of its parts.
    void MouseEntered();
    void MouseExited();

protected:
    void resizeEvent(QResizeEvent *) override;
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void changeEvent(QEvent *e) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    int KindInt() const { return FKind; }
    void SetKindInt(int v) { SetKind(v ? tbVertical : tbHorizontal); }
    void layoutParts();
    QString FHintSecondLine;
    quint16 FSmallChange = 1;
    TGlideArrowButton *FButtonUp;
    TGlideArrowButton *FButtonDown;
    TKindd FKind = tbHorizontal;
    TScroller *FScroller;
    TColor FColor = clBtnFace;
};
