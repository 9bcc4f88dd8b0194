/*
 * A compound slider: the outer TGlideScroller holds two arrow buttons and a TScroller, and the
 * TScroller holds a track (TTraka) and a draggable thumb (TSetac). FMin, FMax and FPosition live
 * in TScroller, which maps the value to a thumb offset with ThumbPixel and back with
 * PositionFromThumb. Each user action (arrow click or hold, track click or hold, thumb drag, keys)
 * calls SetPosition or moves the thumb, then calls AfterUserMove, which takes focus, fires
 * OnChange and refreshes the caption. Press-and-hold uses two timers: the delay timer fires once,
 * then hands over to the repeat timer.
 */
#include "controls/GlideScroller.h"

#include "ui/Guard.h"
#include "ui/Timer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

// Rounds to the nearest integer, halves to the even neighbour.
int roundEven(double v) { return int(std::nearbyint(v)); }

// Paints a one-pixel border with the top and left edges in the first colour and the bottom and
// right edges in the second, using QRect's inclusive right() and bottom(). Callers swap the two
// colours to choose between the raised and pressed looks.
void drawFrame(QPainter &p, QRect r, TColor topLeft, TColor bottomRight)
{
    const QColor a = lq::ToQColor(topLeft), b = lq::ToQColor(bottomRight);
    p.fillRect(r.left(), r.top(), r.width(), 1, a);
    p.fillRect(r.left(), r.top(), 1, r.height(), a);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, b);
    p.fillRect(r.right(), r.top(), 1, r.height(), b);
}

// Both the delay and repeat timers use 50 ms. A hold therefore gives its first repeated step about
// 100 ms after the press, then one step every 50 ms.
TTimer *stoppedTimer(QObject *owner)
{
    auto *t = new TTimer(owner);
    t->SetEnabled(false);
    t->SetInterval(50);
    return t;
}

} // namespace

// ---- TTraka

TTraka::TTraka(TScroller *scroller) : QWidget(scroller), FScroller(scroller), FRepeat(stoppedTimer(this)), FDelay(stoppedTimer(this))
{
    // The delay timer acts as a one-shot: it turns itself off and starts the repetition. A press
    // alone never moves the value.
    FDelay->OnTimer = [this](QObject *) {
        FDelay->SetEnabled(false);
        FRepeat->SetEnabled(true);
    };
    FRepeat->OnTimer = [this](QObject *) { TrackClick(); };
}

void TTraka::stopTimers()
{
    FDelay->SetEnabled(false);
    FRepeat->SetEnabled(false);
}

// Moves the value by Trk toward the press point. The first pair of tests handles the horizontal
// case and the second pair the vertical case. Turning the value down moves the thumb toward the
// left or top end, unless ReverseDir is set, which flips the sign through toward.
void TTraka::TrackClick()
{
    TScroller *s = FScroller;
    const QRect th = s->Thumb()->geometry();
    const int large = s->Trk();
    const bool horizontal = s->Kind() == sbHorizontal;
    const int toward = s->ReverseDir() ? large : -large; // toward the left/top end
    // Each test sees the thumb where the one before left it.
    if (horizontal && s->Thumb()->x() > FPress.x())
        s->SetPosition(s->Position() + toward);
    if (horizontal && s->Thumb()->x() + s->Thumb()->width() < FPress.x())
        s->SetPosition(s->Position() - toward);
    if (!horizontal && s->Thumb()->y() > FPress.y())
        s->SetPosition(s->Position() + toward);
    if (!horizontal && s->Thumb()->y() + s->Thumb()->height() < FPress.y())
        s->SetPosition(s->Position() - toward);
    Q_UNUSED(th);
    // Runs even when no test moved anything, so OnChange fires on every click or repeat tick.
    s->AfterUserMove();
}

void TTraka::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // The press point is stored in track coordinates and compared with the thumb's geometry in the
    // scroller.
    FPress = e->position().toPoint();
    // Both timers are switched off before the delay is enabled, so no repetition left over from an
    // earlier hold goes on.
    FRepeat->SetEnabled(false);
    FDelay->SetEnabled(false);
    FDelay->SetEnabled(true);
}

void TTraka::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // A click shorter than the delay produces exactly one step, here on release. A long hold gets
    // the timed steps plus this final one.
    stopTimers();
    if (rect().contains(e->position().toPoint()))
        lq::guarded([&] { TrackClick(); });
}

// While a button is held the platform reports no leave (the pressed track keeps the pointer),
// so the repetition ends when a move finds the pointer off the track.
void TTraka::mouseMoveEvent(QMouseEvent *e)
{
    // Moving off the track stops the repetition for good. Moving back onto it does not restart it.
    if (!rect().contains(e->position().toPoint()))
        stopTimers();
}

void TTraka::enterEvent(QEnterEvent *) { FScroller->Slider()->MouseEntered(); }

void TTraka::leaveEvent(QEvent *)
{
    // The track keeps its leave report to itself: it only ends the repetition.
    stopTimers();
}

void TTraka::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), lq::ToQColor(FScroller->Bojatrake()));
    drawFrame(p, rect(), clBtnShadow, clBtnHighlight);
}

// ---- TSetac

TSetac::TSetac(TScroller *scroller) : QWidget(scroller), FScroller(scroller) {}

void TSetac::SetCaption(const QString &c)
{
    // The thumb is repainted only when the text actually changes.
    if (c == FCaption)
        return;
    FCaption = c;
    update();
}

void TSetac::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || FDragging)
        return;
    // FPress is the grab point inside the thumb. Keeping it fixed holds that same point under the
    // pointer during the drag.
    FDragging = true;
    FPress = e->position().toPoint();
}

void TSetac::mouseMoveEvent(QMouseEvent *e)
{
    if (!(e->buttons() & Qt::LeftButton))
        return;
    TScroller *s = FScroller;
    // With no range at all there is nothing to drag to.
    if (s->Min() == s->Max() && s->Max() == s->Position())
        return;
    const bool vertical = s->Kind() == sbVertical;
    const int high = vertical ? s->height() : s->width();
    if (!FDragging)
        return;
    const QPoint at = e->position().toPoint();
    const int len = vertical ? height() : width();
    // Because event positions are thumb-local and the thumb moves, at minus FPress is the
    // pointer's movement since the last move. Adding that to the thumb's origin gives its new
    // origin.
    int v = vertical ? y() + at.y() - FPress.y() : x() + at.x() - FPress.x();
    // Clamps the origin to 0 through high minus len. For example, a 100-pixel scroller with a
    // 20-pixel thumb allows 0 to 80.
    if (v < 0)
        v = 0;
    if (v > high || v + len > high)
        v = high - len;
    if (vertical)
        move(x(), v);
    else
        move(v, y());
    // The value is taken from the new pixel position, and OnChange fires on every move event of
    // the drag.
    s->SetPositionDirect(s->PositionFromThumb());
    s->AfterUserMove();
}

void TSetac::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // OnDropThumb fires on any left release over the thumb, with the value as it stands at that
    // moment.
    FDragging = false;
    TGlideScroller *slider = FScroller->Slider();
    if (slider->OnDropThumb) {
        // The handler is copied before the call, so the call runs the handler captured here even
        // if the callback reassigns OnDropThumb.
        TOnScroll h = slider->OnDropThumb;
        const int pos = FScroller->Position();
        lq::guarded([&] { h(FScroller, pos); });
    }
}

void TSetac::enterEvent(QEnterEvent *) { FScroller->Slider()->MouseEntered(); }
void TSetac::leaveEvent(QEvent *) { FScroller->Slider()->MouseExited(); }

void TSetac::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), lq::ToQColor(FScroller->BojaSetaca()));
    drawFrame(p, rect(), clBtnHighlight, clBtnShadow);
    // When the slider has focus, a second, inverted frame one pixel inside marks it.
    if (FScroller->Slider()->hasFocus())
        drawFrame(p, rect().adjusted(1, 1, -1, -1), clBtnShadow, clBtnHighlight);
    if (!FCaption.isEmpty()) {
        p.setFont(FScroller->Slider()->font());
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(rect(), Qt::AlignCenter, FCaption);
    }
}

// ---- TScroller

TScroller::TScroller(TGlideScroller *slider)
    : QWidget(slider), FSlider(slider), FTrack(new TTraka(this)), FThumb(new TSetac(this))
{
    // Places at creation; the first layout replaces them.
    FTrack->setGeometry(1, height() / 2 - 3, width() - 2, 6);
    FThumb->setGeometry(ThumbPixel(), 1, FThumbSize, height() - 2);
}

// Maps the value to the thumb's offset along the travel f, the scroller's length minus the
// thumb's. For example, f is 80 with range 0 to 10: position 3 gives 24, or 56 with ReverseDir.
// With f 75 and position 1, the result is 7.5, and roundEven gives 8.
int TScroller::ThumbPixel() const
{
    const bool vertical = FKind == sbVertical;
    const double f = vertical ? height() - FThumb->height() : width() - FThumb->width();
    if (!FReverseDir) {
        // A position at or below FMin gives 0. This also keeps an empty range out of the division.
        if (FMin < FPosition)
            return roundEven(double(FPosition - FMin) / std::abs(double(FMax) - FMin) * f);
        return 0;
    }
    if (FMax == FMin)
        return 0; // no range to place it in
    return roundEven((double(FMax) - FPosition) / (double(FMax) - FMin) * f);
}

// The inverse of ThumbPixel. With f 80 and range 0 to 10, offset 40 gives 5. With ReverseDir,
// offset 56 gives 3 again, so a value survives the round trip.
int TScroller::PositionFromThumb() const
{
    const bool vertical = FKind == sbVertical;
    const double f = vertical ? height() - FThumb->height() : width() - FThumb->width();
    if (f <= 0)
        return FPosition; // no travel: the value stays
    const double p = vertical ? FThumb->y() : FThumb->x();
    if (!FReverseDir)
        return FMin + roundEven(p / f * std::abs(double(FMax) - FMin));
    return FMin + roundEven((f - p) / f * (double(FMax) - FMin));
}

void TScroller::ThumbTextRule()
{
    // The caption is left alone while the slider is disabled. changeEvent sets it when the enabled
    // state flips.
    if (!FSlider->isEnabled())
        return;
    FThumb->SetCaption(FShowText ? QString::number(FPosition) : QString());
}

void TScroller::ApplyPosition()
{
    // Only the coordinate along the axis changes; the thumb keeps its 1-pixel inset across it.
    const int p = ThumbPixel();
    if (FKind == sbVertical)
        FThumb->move(FThumb->x(), p);
    else
        FThumb->move(p, FThumb->y());
    ThumbTextRule();
}

void TScroller::SetPosition(int v)
{
    // The equality test uses the unclamped value, so an out-of-range request still clamps and
    // repositions. For example, with maximum 10 and position 10, a request of 15 clamps back to
    // 10. FMin is applied last, so it wins if FMin exceeds FMax.
    if (v == FPosition)
        return;
    FPosition = v;
    if (FPosition > FMax)
        FPosition = FMax;
    if (FPosition < FMin)
        FPosition = FMin;
    ApplyPosition();
}

void TScroller::SetMin(int v)
{
    if (v != FMin) {
        FMin = v;
        // The position is pulled into the new range. The caption rule runs even when the minimum
        // is unchanged.
        if (FPosition < FMin)
            FPosition = FMin;
        if (FMax < FPosition)
            FPosition = FMax;
        ApplyPosition();
    }
    ThumbTextRule();
}

void TScroller::SetMax(int v)
{
    if (v != FMax) {
        FMax = v;
        // The maximum never drops below the current position. For example, with position 50,
        // SetMax(30) leaves FMax at 50, and the position does not move.
        if (FMax < FPosition)
            FMax = FPosition;
        ApplyPosition();
    }
    ThumbTextRule();
}

void TScroller::SetReverseDir(bool v)
{
    if (v == FReverseDir)
        return;
    FReverseDir = v;
    ApplyPosition();
}

void TScroller::SetKind(TKind k)
{
    if (k == FKind)
        return;
    FKind = k;
    // resizeEvent ignores its argument. Calling it with null redoes the thumb and track layout for
    // the new orientation.
    resizeEvent(nullptr);
}

void TScroller::SetThumbSize(int v)
{
    // Only the low 8 bits are kept, to fit the quint8 field. For example, 300 becomes 44 and 256
    // becomes 0.
    v &= 0xFF;
    if (v == FThumbSize)
        return;
    FThumbSize = quint8(v);
    if (FKind == sbVertical)
        FThumb->resize(FThumb->width(), v);
    else
        FThumb->resize(v, FThumb->height());
}

void TScroller::SetShowText(bool v)
{
    FShowText = v;
    ThumbTextRule();
}

void TScroller::SetBojaSetaca(TColor c)
{
    FBojaSetaca = c;
    FThumb->update();
}

void TScroller::SetBojatrake(TColor c)
{
    FBojatrake = c;
    FTrack->update();
}

void TScroller::resizeEvent(QResizeEvent *)
{
    const int w = width(), h = height();
    if (FKind == sbHorizontal) {
        // The thumb is resized before it is moved because ThumbPixel reads the thumb's current
        // length. The track is a 6-pixel band centred across the axis and inset by 1.
        FThumb->resize(FThumbSize, h - 2);
        FThumb->move(ThumbPixel(), 1);
        FTrack->setGeometry(1, h / 2 - 3, w - 2, 6);
    } else {
        FThumb->resize(w - 2, FThumbSize);
        FThumb->move(1, ThumbPixel());
        FTrack->setGeometry(w / 2 - 3, 1, 6, h - 2);
    }
    ApplyPosition();
}

void TScroller::DoScroll()
{
    if (!FSlider->OnChange)
        return;
    // The handler and position are copied first, so the call does not depend on fields the handler
    // might change.
    TOnScroll h = FSlider->OnChange;
    const int pos = FPosition;
    lq::guarded([&] { h(this, pos); });
}

void TScroller::AfterUserMove()
{
    // Taking focus lets the keys drive the slider next and makes the thumb draw its focus frame.
    FSlider->setFocus(Qt::OtherFocusReason);
    DoScroll();
    if (FSlider->isEnabled() && FShowText)
        FThumb->SetCaption(QString::number(FPosition));
}

// ---- TGlideArrowButton

TGlideArrowButton::TGlideArrowButton(TGlideScroller *slider, bool up)
    : QWidget(slider), FSlider(slider), FUp(up), FRepeat(stoppedTimer(this)), FDelay(stoppedTimer(this))
{
    FDelay->OnTimer = [this](QObject *) {
        FDelay->SetEnabled(false);
        FRepeat->SetEnabled(true);
    };
    FRepeat->OnTimer = [this](QObject *) { Step(); };
}

void TGlideArrowButton::Step()
{
    TScroller *s = FSlider->Scroller();
    const int small = FSlider->SmallChange();
    // Each arrow moves the thumb toward its own end.
    const bool plus = FUp == s->ReverseDir();
    s->SetPosition(s->Position() + (plus ? small : -small));
    s->AfterUserMove();
    // The button's own callback fires after OnChange, so it sees the new value.
    TNotifyEvent h = FUp ? FSlider->OnClickBtnLT : FSlider->OnClickBtnRD;
    if (h)
        lq::guarded([&] { h(this); });
}

void TGlideArrowButton::stopTimers()
{
    FDelay->SetEnabled(false);
    FRepeat->SetEnabled(false);
}

void TGlideArrowButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // Pressing only draws the sunken state and arms the delay. The step comes from the timers or
    // from the release below.
    FPressed = true;
    update();
    FRepeat->SetEnabled(false);
    FDelay->SetEnabled(false);
    FDelay->SetEnabled(true);
}

void TGlideArrowButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    stopTimers();
    FPressed = false;
    update();
    // A short click gives one step, on release inside the button.
    if (rect().contains(e->position().toPoint()))
        Step();
}

void TGlideArrowButton::enterEvent(QEnterEvent *)
{
    // FHover selects the raised frame in paintEvent, and the enter is also forwarded to the
    // slider's callback.
    FHover = true;
    update();
    FSlider->MouseEntered();
}

void TGlideArrowButton::leaveEvent(QEvent *)
{
    FHover = false;
    update();
    FSlider->MouseExited();
}

void TGlideArrowButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (FPressed)
        drawFrame(p, rect(), clBtnShadow, clBtnHighlight);
    else if (FHover && isEnabled())
        drawFrame(p, rect(), clBtnHighlight, clBtnShadow);
    if (FGlyph.isNull())
        return;
    // The bottom-left pixel's colour is the transparent one.
    QImage img = FGlyph.convertToFormat(QImage::Format_ARGB32);
    // ArrowImage leaves the last row of each glyph empty, so this pixel keeps the fill colour and
    // serves as the key.
    const QRgb key = img.pixel(0, img.height() - 1);
    const QRgb ink = isEnabled() ? qRgb(0, 0, 0) : lq::ToQColor(clBtnShadow).rgb();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, img.pixel(x, y) == key ? qRgba(0, 0, 0, 0) : ink);
    // A pressed button shifts the glyph by one pixel right and down.
    const QPoint at((width() - img.width()) / 2 + (FPressed ? 1 : 0), (height() - img.height()) / 2 + (FPressed ? 1 : 0));
    p.drawImage(at, img);
}

// ---- TGlideScroller

TGlideScroller::TGlideScroller(QWidget *parent)
    : QWidget(parent), FButtonUp(new TGlideArrowButton(this, true)), FButtonDown(new TGlideArrowButton(this, false)),
      FScroller(new TScroller(this))
{
    // StrongFocus lets tab and click give the slider keyboard focus, which keyPressEvent needs.
    setFocusPolicy(Qt::StrongFocus);
    FButtonUp->SetGlyph(ArrowImage(QStringLiteral("levoScroller")));
    FButtonDown->SetGlyph(ArrowImage(QStringLiteral("desnoScroller")));
    resize(130, 21);
}

QString TGlideScroller::Version() const { return QStringLiteral("GlideScroller 2.0"); }

void TGlideScroller::SetHintSecondLine(const QString &s)
{
    FHintSecondLine = s;
    // The text is stored either way, but it is appended to the tooltip, after a carriage return,
    // only when both are non-empty. Each call appends once more.
    if (!toolTip().isEmpty() && !s.isEmpty())
        setToolTip(toolTip() + QChar(13) + s);
}

void TGlideScroller::SetColor(TColor c)
{
    FColor = c;
    update();
}

void TGlideScroller::SetKind(TKindd k)
{
    if (k == FKind)
        return;
    FKind = k;
    // Any kind other than tbVertical gives a horizontal scroller.
    FScroller->SetKind(k == tbVertical ? sbVertical : sbHorizontal);
    layoutParts();
}

void TGlideScroller::layoutParts()
{
    const int w = width(), h = height();
    if (FKind == tbHorizontal) {
        FButtonUp->SetGlyph(ArrowImage(QStringLiteral("levoScroller")));
        FButtonDown->SetGlyph(ArrowImage(QStringLiteral("desnoScroller")));
        // The buttons are 13 pixels, inset by 1, and the scroller fills the gap between them. For
        // example, at width 130 the up button covers x 1–13, the down button x 116–128, and the
        // scroller x 15–114.
        FButtonUp->setGeometry(1, 1, 13, h - 2);
        FButtonDown->setGeometry(w - 14, 1, 13, h - 2);
        FScroller->setGeometry(15, 0, w - 30, h);
    } else {
        FButtonUp->SetGlyph(ArrowImage(QStringLiteral("goreScroller")));
        FButtonDown->SetGlyph(ArrowImage(QStringLiteral("doleScroller")));
        FButtonUp->setGeometry(1, 1, w - 2, 13);
        FButtonDown->setGeometry(1, h - 14, w - 2, 13);
        FScroller->setGeometry(0, 15, w, h - 30);
    }
}

void TGlideScroller::resizeEvent(QResizeEvent *) { layoutParts(); }

void TGlideScroller::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), lq::ToQColor(FColor));
}

void TGlideScroller::keyPressEvent(QKeyEvent *e)
{
    TScroller *s = FScroller;
    const quint16 vk = lq::VirtualKey(e);
    switch (vk) {
    case VK_UP:
    case VK_LEFT:
        // The arrow keys reuse the buttons' Step, so they also fire OnClickBtnLT or OnClickBtnRD.
        FButtonUp->Step();
        break;
    case VK_DOWN:
    case VK_RIGHT:
        FButtonDown->Step();
        break;
    case VK_HOME:
        s->SetPosition(s->Min());
        s->AfterUserMove();
        break;
    case VK_END:
        s->SetPosition(s->Max());
        s->AfterUserMove();
        break;
    // Page keys move by Trk in value terms and, unlike Step, ignore ReverseDir.
    case VK_PRIOR:
        s->SetPosition(s->Position() - s->Trk());
        s->AfterUserMove();
        break;
    case VK_NEXT:
        s->SetPosition(s->Position() + s->Trk());
        s->AfterUserMove();
        break;
    default:
        break;
    }
    // OnKeyDown runs after any move, so it sees the new value. It is skipped when VirtualKey
    // returns 0.
    if (OnKeyDown && vk) {
        quint16 k = vk;
        TKeyEvent h = OnKeyDown;
        lq::guarded([&] { h(this, k, lq::ShiftState(e)); });
    }
    e->ignore(); // keys are not consumed
}

void TGlideScroller::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    // Repaints the thumb so its focus frame appears or disappears.
    FScroller->Thumb()->update();
}

void TGlideScroller::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    FScroller->Thumb()->update();
}

void TGlideScroller::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Unlike ThumbTextRule, this sets the caption while disabled too, clearing it, so a disabled
    // slider shows no number.
    if (e->type() == QEvent::EnabledChange && FScroller->ShowText())
        FScroller->Thumb()->SetCaption(isEnabled() ? QString::number(Position()) : QString());
}

void TGlideScroller::MouseEntered()
{
    if (OnMouseEnter) {
        // The handler is copied before the call, as in DoScroll.
        TNotifyEvent h = OnMouseEnter;
        lq::guarded([&] { h(this); });
    }
}

void TGlideScroller::MouseExited()
{
    if (OnMouseExit) {
        TNotifyEvent h = OnMouseExit;
        lq::guarded([&] { h(this); });
    }
}

void TGlideScroller::enterEvent(QEnterEvent *) { MouseEntered(); }
void TGlideScroller::leaveEvent(QEvent *) { MouseExited(); }

QImage TGlideScroller::ArrowImage(const QString &name)
{
    struct Row {
        int first, last; // black columns, first > last: none
    };
    // Names match without regard to case. An unknown name yields a null image, which paintEvent
    // skips.
    const QString n = name.toUpper();
    int w = 0, h = 0;
    QList<Row> rows;
    if (n == QLatin1String("LEVOSCROLLER")) {
        w = 7, h = 9;
        rows = {{4, 4}, {3, 4}, {2, 4}, {1, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {1, 0}};
    } else if (n == QLatin1String("DESNOSCROLLER")) {
        w = 7, h = 9;
        rows = {{2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 5}, {2, 4}, {2, 3}, {2, 2}, {1, 0}};
    } else if (n == QLatin1String("GORESCROLLER")) {
        w = 11, h = 5;
        rows = {{4, 5}, {3, 6}, {2, 7}, {1, 8}, {1, 0}};
    } else if (n == QLatin1String("DOLESCROLLER")) {
        w = 11, h = 5;
        rows = {{1, 8}, {2, 7}, {3, 6}, {4, 5}, {1, 0}};
    } else {
        return {};
    }
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 255));
    // Each row is painted only from first through last. A row with first greater than last stays
    // entirely the fill colour.
    for (int y = 0; y < h; ++y)
        for (int x = rows[y].first; x <= rows[y].last; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
    return img;
}
