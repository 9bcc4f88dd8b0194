#include "reader/ReaderSettings.h"

#include <algorithm>

TWindowFit FitWindowToArea(const QPoint &Pos, const QSize &Size, const QMargins &Frame, const QSize &Least,
                           const QRect &Area)
{
    TWindowFit fit;
    const QSize most(std::max(1, Area.width() - Frame.left() - Frame.right()),
                     std::max(1, Area.height() - Frame.top() - Frame.bottom()));
    fit.Squeezed = Least.width() > most.width() || Least.height() > most.height();
    fit.Size = fit.Squeezed ? most : Size.boundedTo(most);
    const QSize outer(fit.Size.width() + Frame.left() + Frame.right(), fit.Size.height() + Frame.top() + Frame.bottom());
    // The far edges first, then the near ones: a frame larger than the area keeps its title bar
    // and its left edge in view.
    fit.Pos.setX(std::max(Area.left(), std::min(Pos.x(), Area.left() + Area.width() - outer.width())));
    fit.Pos.setY(std::max(Area.top(), std::min(Pos.y(), Area.top() + Area.height() - outer.height())));
    return fit;
}
