#pragma once
// Colours as the forms and settings files hold them: 32-bit values 0x00BBGGRR, or a system
// colour 0x80000000 + index that resolves to the desktop's current colour when drawn.
//     painter.fillRect(r, lq::ToQColor(clBtnFace));
//     TColor c = lq::FromQColor(QColor(Qt::red));        // 0x000000FF

#include <QColor>

using TColor = quint32;

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
constexpr TColor clScrollBar = 0x80000000, clBackground = 0x80000001, clActiveCaption = 0x80000002,
                 clWindow = 0x80000005, clWindowText = 0x80000008, clHighlight = 0x8000000D,
                 clHighlightText = 0x8000000E, clBtnFace = 0x8000000F, clBtnShadow = 0x80000010,
                 clGrayText = 0x80000011, clBtnText = 0x80000012, clBtnHighlight = 0x80000014,
                 cl3DDkShadow = 0x80000015, cl3DLight = 0x80000016, clInfoText = 0x80000017, clInfoBk = 0x80000018;

namespace lq {
QColor ToQColor(TColor c);
TColor FromQColor(const QColor &c);
} // namespace lq
