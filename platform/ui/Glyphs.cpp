/*
 * Pairs each transport glyph with a desktop icon theme name and a Qt standard pixmap, and returns
 * the themed icon, using the style's icon when the theme has no icon by that name.
 */
#include "ui/Glyphs.h"

#include <QApplication>
#include <QStyle>

namespace lq {

QIcon TransportGlyph(TTransportGlyph which)
{
    const char *theme = nullptr;
    // Every listed enum value sets both names below; these defaults matter only for a value the
    // switch does not list.
    QStyle::StandardPixmap std = QStyle::SP_MediaPlay;
    switch (which) {
    case TTransportGlyph::Play:
        theme = "media-playback-start";
        std = QStyle::SP_MediaPlay;
        break;
    case TTransportGlyph::Pause:
        theme = "media-playback-pause";
        std = QStyle::SP_MediaPause;
        break;
    case TTransportGlyph::Stop:
        theme = "media-playback-stop";
        std = QStyle::SP_MediaStop;
        break;
    case TTransportGlyph::Forward:
        theme = "media-skip-forward";
        std = QStyle::SP_MediaSkipForward;
        break;
    case TTransportGlyph::Back:
        theme = "media-skip-backward";
        std = QStyle::SP_MediaSkipBackward;
        break;
    // QStyle has no media pixmaps for these last four glyphs, so they use general standard icons
    // instead.
    case TTransportGlyph::Top:
        theme = "go-top";
        std = QStyle::SP_ArrowUp;
        break;
    case TTransportGlyph::Selection:
        theme = "edit-select-all";
        std = QStyle::SP_FileDialogDetailedView;
        break;
    case TTransportGlyph::ClipPlay:
        theme = "edit-paste";
        std = QStyle::SP_DialogApplyButton;
        break;
    case TTransportGlyph::Close:
        theme = "window-close";
        std = QStyle::SP_TitleBarCloseButton;
        break;
    }
    // The fallback is built on every call, even when the theme has the icon, and it comes from the
    // application-wide style, not from a widget's own style.
    const QIcon fallback = QApplication::style()->standardIcon(std);
    return QIcon::fromTheme(QString::fromLatin1(theme), fallback);
}

} // namespace lq
