/*
 * Draws a row of LEDs and moves one lit LED along it on a timer. Each setter that changes the look
 * calls PaintAll, which recomputes the geometry in layoutLeds (possibly resizing the control) and
 * repaints the row all dim. SetScanning creates or deletes the TTimer whose firings run TimerTick,
 * which steps FCurrent in StepLed and repaints only the LED band. LEDs are numbered
 * 1..HowManyLeds, and FLeft holds each one's left edge; FCurrent can also stand at 0 or n+1, just
 * off the row, where no LED is lit.
 */
#include "controls/UKITScan.h"

#include "ui/Timer.h"

#include <QPainter>

namespace {

// Maps each scan colour to its dim and bright pair; a value outside the four cases leaves both
// outputs unchanged.
void colorsOf(TScanColor c, TColor &dim, TColor &bright)
{
    switch (c) {
    case scBlue:
        dim = clNavy;
        bright = clBlue;
        break;
    case scGreen:
        dim = clGreen;
        bright = clLime;
        break;
    case scRed:
        dim = clMaroon;
        bright = clRed;
        break;
    case scYellow:
        dim = clOlive;
        bright = clYellow;
        break;
    }
}

} // namespace

TKITTScanner::TKITTScanner(QWidget *parent) : QWidget(parent)
{
    resize(82, 12);
}

TKITTScanner::~TKITTScanner() { SetScanning(false); }

void TKITTScanner::SetBevelInner(TBevelCut v)
{
    if (v == FBevelInner)
        return;
    FBevelInner = v;
    PaintAll();
}

void TKITTScanner::SetBevelOuter(TBevelCut v)
{
    if (v == FBevelOuter)
        return;
    FBevelOuter = v;
    PaintAll();
}

void TKITTScanner::SetBevelWidth(int v)
{
    // Only the low 8 bits are kept, so 256 becomes 0 and 257 becomes 1.
    v &= 0xFF;
    if (v == FBevelWidth)
        return;
    FBevelWidth = v;
    PaintAll();
}

void TKITTScanner::SetHowManyLeds(int v)
{
    v = qBound(1, v, 100);
    if (v == FHowManyLeds)
        return;
    FHowManyLeds = v;
    PaintAll();
}

void TKITTScanner::SetScanColor(TScanColor v)
{
    if (v == FScanColor)
        return;
    FScanColor = v;
    PaintAll();
}

void TKITTScanner::SetScanSpeed(int ms)
{
    FScanSpeed = ms;
    if (FTimer)
        FTimer->SetInterval(ms);
}

void TKITTScanner::SetScanning(bool v)
{
    if (v == FScanning)
        return;
    FScanning = v;
    if (v) {
        FTimer = new TTimer(this);
        FTimer->SetInterval(FScanSpeed);
        FTimer->OnTimer = [this](QObject *) { TimerTick(); };
    } else {
        delete FTimer;
        FTimer = nullptr;
    }
}

TColor TKITTScanner::Color() const
{
    if (FColorSet)
        return FColor;
    return parentWidget() ? lq::FromQColor(parentWidget()->palette().color(parentWidget()->backgroundRole())) : clBtnFace;
}

void TKITTScanner::SetColor(TColor c)
{
    FColorSet = true;
    FColor = c;
    PaintAll();
}

void TKITTScanner::layoutLeds()
{
    // The resize() calls below can lead to resizeEvent, which also checks FLaying, so the layout
    // is not re-entered halfway.
    if (FLaying)
        return;
    FLaying = true;
    const int n = FHowManyLeds;
    FT = (FBevelInner != bvNone ? FBevelWidth : 0) + (FBevelOuter != bvNone ? FBevelWidth : 0);
    FLedHeight = height() - 2 * FT - 2;
    if (FLedHeight < 1) {
        // 2t + 3 is the smallest height that leaves LEDs 1 pixel high.
        resize(width(), 2 * FT + 3);
        FLedHeight = height() - 2 * FT - 2;
    }
    // Example: 82 by 12 with one raised bevel of width 1 and 7 LEDs gives t = 1, height 12 - 2 - 2
    // = 8, width (82 - 2 - 1 - 7) / 7 = 10, exact width 2 + 1 + 7 * 11 = 80, and lefts 2, 13, ...,
    // 68.
    FLedWidth = (width() - 2 * FT - 1 - n) / n;
    if (FLedWidth < 1) {
        // 2t + 1 + 2n is the smallest width that leaves LEDs 1 pixel wide.
        resize(2 * FT + 1 + 2 * n, height());
        FLedWidth = (width() - 2 * FT - 1 - n) / n;
    }
    const int exact = 2 * FT + 1 + n * (FLedWidth + 1);
    // Top, bottom and client alignment keep their width, so the spare pixels stay on the right.
    if (exact != width() && (FAlign == alNone || FAlign == alLeft || FAlign == alRight))
        resize(exact, height());
    colorsOf(FScanColor, FDim, FBright);
    FLeft[1] = FT + 1;
    for (int i = 2; i <= n; ++i)
        FLeft[i] = FLeft[i - 1] + FLedWidth + 1;
    FLaying = false;
}

void TKITTScanner::PaintAll()
{
    layoutLeds();
    FLit = 0;
    update();
}

QRect TKITTScanner::ledRect(int i) const
{
    return QRect(FLeft[i], FT + 1, FLedWidth, height() - FT - 1 - (FT + 1));
}

void TKITTScanner::StepLed()
{
    const int n = FHowManyLeds;
    switch (FScanMode) {
    case smLeftToRight:
        FForward = true;
        // The light runs 1..n+1 and then wraps to 0; both end values show no LED, so with n = 7
        // two dark ticks fall between sweeps.
        FCurrent = FCurrent > n ? 0 : FCurrent + 1;
        break;
    case smRightToLeft:
        FForward = false;
        FCurrent = FCurrent < 1 ? n + 1 : FCurrent - 1;
        break;
    // At either end one tick only flips the direction, so the dark place n+1 or 0 lasts two ticks:
    // 7, 8, 8, 7.
    case smBoth:
        if (FForward) {
            if (FCurrent > n)
                FForward = false;
            else
                ++FCurrent;
        } else {
            if (FCurrent < 1)
                FForward = true;
            else
                --FCurrent;
        }
        break;
    }
    FCurrent &= 0xFF; // an 8-bit field
}

void TKITTScanner::TimerTick()
{
    StepLed();
    // Any place outside 1..n shows no LED.
    FLit = (FCurrent >= 1 && FCurrent <= FHowManyLeds) ? FCurrent : 0;
    const int n = FHowManyLeds;
    // Only the LED band is repainted; the bevels and the background border keep their pixels.
    update(QRect(FLeft[1], FT + 1, FLeft[n] + FLedWidth - FLeft[1], qMax(1, height() - 2 * FT - 2)));
}

void TKITTScanner::resizeEvent(QResizeEvent *)
{
    if (!FLaying)
        layoutLeds();
}

void TKITTScanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect();
    auto ring = [&](TBevelCut cut) {
        // Lowered rings are shadow at top and left and highlight at bottom and right; every other
        // cut, bvSpace included, uses the reverse.
        const QColor first = lq::ToQColor(cut == bvLowered ? clBtnShadow : clBtnHighlight);
        const QColor second = lq::ToQColor(cut == bvLowered ? clBtnHighlight : clBtnShadow);
        for (int k = 0; k < FBevelWidth; ++k) {
            p.fillRect(r.left(), r.top(), r.width(), 1, first);
            p.fillRect(r.left(), r.top(), 1, r.height(), first);
            p.fillRect(r.left(), r.bottom(), r.width(), 1, second);
            p.fillRect(r.right(), r.top(), 1, r.height(), second);
            r.adjust(1, 1, -1, -1);
        }
    };
    // The outer ring is drawn first; each ring shrinks r by BevelWidth, so the inner one lies just
    // inside it.
    if (FBevelOuter != bvNone)
        ring(FBevelOuter);
    if (FBevelInner != bvNone)
        ring(FBevelInner);
    // Everything inside the bevels is filled with Color before the LEDs go on top.
    p.fillRect(rect().adjusted(FT, FT, -FT, -FT), lq::ToQColor(Color()));
    const QColor dim = lq::ToQColor(FDim);
    for (int i = 1; i <= FHowManyLeds; ++i)
        p.fillRect(ledRect(i), dim);
    if (FLit >= 1 && FLit <= FHowManyLeds)
        p.fillRect(ledRect(FLit), lq::ToQColor(FBright));
}
