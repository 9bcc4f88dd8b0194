/*
 * Lays out a fixed-height row of panel frames, each holding an optional 16×16 icon and a
 * plain-text label. The bar owns the panels and hands each one its shared image list, both when it
 * creates them and when SetImages changes the list. Icons are looked up by index only when the
 * index or the list changes.
 */
#include "html/StatusBarPro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

TStatusPanel::TStatusPanel(QWidget *Parent)
    : QFrame(Parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(3, 0, 3, 0);
    lay->setSpacing(3);
    FIcon = new QLabel(this);
    FIcon->setFixedSize(16, 16);
    FLabel = new QLabel(this);
    FLabel->setTextFormat(Qt::PlainText); // page text is never read as markup
    FLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lay->addWidget(FIcon);
    lay->addWidget(FLabel, 1);
    FIcon->hide();
}

void TStatusPanel::SetText(const QString &Text)
{
    FText = Text;
    FLabel->setText(Text);
}

void TStatusPanel::SetImageIndex(int Index)
{
    FImageIndex = Index;
    // A missing list or an index outside it, such as the default -1, gives a null pixmap, so the
    // icon is hidden.
    const QPixmap pm = Images ? Images->Image(Index) : QPixmap();
    FIcon->setPixmap(pm);
    FIcon->setVisible(!pm.isNull());
}

void TStatusPanel::SetWidth(int Width)
{
    // The last panel of a bar takes the room that is left, at least its own width.
    if (Stretch)
        setMinimumWidth(Width);
    else
        setFixedWidth(Width);
}

void TStatusPanel::mouseReleaseEvent(QMouseEvent *Event)
{
    if (Event->button() == Qt::RightButton && PopupMenu) {
        PopupMenu->popup(Event->globalPosition().toPoint());
        return;
    }
    // A left click counts only when released inside the panel, so a press dragged off it does
    // nothing.
    if (Event->button() == Qt::LeftButton && OnClick && rect().contains(Event->position().toPoint())) {
        OnClick();
        return;
    }
    QFrame::mouseReleaseEvent(Event);
}

TStatusBarPro::TStatusBarPro(QWidget *Parent)
    : QFrame(Parent)
{
    setFixedHeight(21);
    FLayout = new QHBoxLayout(this);
    FLayout->setContentsMargins(0, 1, 0, 1);
    FLayout->setSpacing(2);
}

void TStatusBarPro::SetPanelCount(int Count)
{
    // Earlier panels are deleted, so pointers taken from Panels() before this call must not be
    // used again.
    qDeleteAll(FPanels);
    FPanels.clear();
    for (int i = 0; i < Count; ++i) {
        auto *p = new TStatusPanel(this);
        p->Images = FImages;
        p->Stretch = i == Count - 1;
        if (p->Stretch)
            p->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        FPanels.append(p);
        FLayout->addWidget(p, p->Stretch ? 1 : 0);
    }
}

void TStatusBarPro::SetImages(const TImageList *Images)
{
    FImages = Images;
    for (TStatusPanel *p : std::as_const(FPanels)) {
        p->Images = Images;
        // Looks up the stored index again so an icon shows the picture from the new list.
        p->SetImageIndex(p->ImageIndex());
    }
}
