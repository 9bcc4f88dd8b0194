#pragma once
// TKITTScanner: a row of LEDs with a running light. While Scanning is on, a timer of ScanSpeed
// ms lights one LED after the other over the dim row: left to right, right to left, or back
// and forth (ScanMode). Stopping leaves the lit LED lit until the next full paint; starting
// again goes on where the light stopped.
//     KITTScanner1->SetScanColor(scRed);
//     KITTScanner1->SetScanning(true);
// Geometry follows the control's size: each LED is (Width - 2t - 1 - n) / n wide with a
// 1-pixel gap (t: the bevel widths present, n: HowManyLeds), and the control narrows itself to
// fit the LEDs exactly unless aligned top, bottom or client; it grows when too small for LEDs
// of 1 pixel.

#include "ui/Colors.h"

#include <QWidget>

class TTimer;

enum TScanColor { scBlue,
                  scGreen,
                  scRed,
                  scYellow };
enum TScanMode { smLeftToRight,
                 smRightToLeft,
                 smBoth };
enum TBevelCut { bvNone,
                 bvLowered,
                 bvRaised,
                 bvSpace };
enum TAlign { alNone,
              alTop,
              alBottom,
              alLeft,
              alRight,
              alClient };

class TKITTScanner : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int BevelInner READ BevelInnerInt WRITE SetBevelInnerInt)
    Q_PROPERTY(int BevelOuter READ BevelOuterInt WRITE SetBevelOuterInt)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int HowManyLeds READ HowManyLeds WRITE SetHowManyLeds)
    Q_PROPERTY(int ScanColor READ ScanColorInt WRITE SetScanColorInt)
    Q_PROPERTY(int ScanMode READ ScanModeInt WRITE SetScanModeInt)
    Q_PROPERTY(bool Scanning READ Scanning WRITE SetScanning)
    Q_PROPERTY(int ScanSpeed READ ScanSpeed WRITE SetScanSpeed)
public:
    explicit TKITTScanner(QWidget *parent = nullptr);
    ~TKITTScanner() override;

    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut v);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut v);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int v);
    int HowManyLeds() const { return FHowManyLeds; }
    void SetHowManyLeds(int v); // clamped to 1..100
    TScanColor ScanColor() const { return FScanColor; }
    void SetScanColor(TScanColor v);
    TScanMode ScanMode() const { return FScanMode; }
    void SetScanMode(TScanMode v) { FScanMode = v; } // from the next tick
    int ScanSpeed() const { return FScanSpeed; }
    void SetScanSpeed(int ms); // a running timer takes it at once
    bool Scanning() const { return FScanning; }
    void SetScanning(bool v);
    TColor Color() const; // the parent's colour until set
    void SetColor(TColor c);
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign a) { FAlign = a; }

    // Recomputes the geometry (possibly resizing the control) and repaints with all LEDs dim.
    void PaintAll();
    // One firing of the scan timer: step the light and show it.
    void TimerTick();

    // State, for the form's tests and our own.
    int CurrentLed() const { return FCurrent; }
    bool Forward() const { return FForward; }
    int LitLed() const { return FLit; } // the LED shown bright, 0 for none
    int BevelTotal() const { return FT; }
    int LedWidth() const { return FLedWidth; }
    int LedHeight() const { return FLedHeight; }
    int LedLeft(int i) const { return (i >= 1 && i <= 100) ? FLeft[i] : 0; }
    TColor DimColor() const { return FDim; }
    TColor BrightColor() const { return FBright; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    int BevelInnerInt() const { return FBevelInner; }
    void SetBevelInnerInt(int v) { SetBevelInner(TBevelCut(v)); }
    int BevelOuterInt() const { return FBevelOuter; }
    void SetBevelOuterInt(int v) { SetBevelOuter(TBevelCut(v)); }
    int ScanColorInt() const { return FScanColor; }
    void SetScanColorInt(int v) { SetScanColor(TScanColor(v)); }
    int ScanModeInt() const { return FScanMode; }
    void SetScanModeInt(int v) { SetScanMode(TScanMode(v)); }
    void layoutLeds();
    void StepLed();
    QRect ledRect(int i) const;

    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FHowManyLeds = 7;
    TColor FDim = clMaroon;
    TColor FBright = clRed;
    TScanColor FScanColor = scRed;
    int FScanSpeed = 100;
    bool FScanning = false;
    TScanMode FScanMode = smBoth;
    int FCurrent = 1;
    bool FForward = true;
    int FT = 0;
    int FLedHeight = 0;
    int FLedWidth = 0;
    int FLeft[101] = {};
    TTimer *FTimer = nullptr;
    int FLit = 0;
    bool FColorSet = false;
    TColor FColor = clWindow;
    TAlign FAlign = alNone;
    bool FLaying = false;
};
