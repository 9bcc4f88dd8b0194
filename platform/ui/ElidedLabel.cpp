#include "ui/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

void TElidedLabel::SetText(const QString &Text)
{
    setText(Text);
    setToolTip(Text);
}

QString TElidedLabel::DisplayedText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, std::max(contentsRect().width(), 0));
}

QSize TElidedLabel::minimumSizeHint() const
{
    // The text asks for no width of its own: the bar's layout gives it what there is.
    return QSize(0, QLabel::minimumSizeHint().height());
}

void TElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    drawFrame(&p);
    style()->drawItemText(&p, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), DisplayedText(), foregroundRole());
}
