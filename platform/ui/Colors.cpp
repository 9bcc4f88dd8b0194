/*
 * Converts between QColor and the packed 0x00BBGGRR colours of forms and settings, resolving
 * system colours against the application palette at call time so that they follow the desktop.
 */
#include "ui/Colors.h"

#include <QApplication>
#include <QPalette>

namespace lq {

QColor ToQColor(TColor c)
{
    // The top bit marks a system colour and its low byte picks the palette role: clBtnFace,
    // 0x8000000F, gives Button. Any index not listed falls back to Window.
    if (c & 0x80000000u) {
        const QPalette p = QApplication::palette();
        switch (c & 0xFF) {
        case 0x05: return p.color(QPalette::Base);
        case 0x08: return p.color(QPalette::Text);
        case 0x0D: return p.color(QPalette::Highlight);
        case 0x0E: return p.color(QPalette::HighlightedText);
        case 0x0F: return p.color(QPalette::Button);
        case 0x10: return p.color(QPalette::Dark);
        case 0x11: return p.color(QPalette::Disabled, QPalette::Text);
        case 0x12: return p.color(QPalette::ButtonText);
        case 0x14: return p.color(QPalette::Light);
        case 0x15: return p.color(QPalette::Shadow);
        case 0x16: return p.color(QPalette::Midlight);
        case 0x17: return p.color(QPalette::ToolTipText);
        case 0x18: return p.color(QPalette::ToolTipBase);
        case 0x01:
        case 0x02: return p.color(QPalette::Window);
        default: return p.color(QPalette::Window);
        }
    }
    // Red is in the low byte: 0x000000FF gives QColor(255, 0, 0).
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Alpha is dropped and the system bit is never set, so a resolved system colour comes back as
// plain RGB.
TColor FromQColor(const QColor &c) { return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16); }

} // namespace lq
