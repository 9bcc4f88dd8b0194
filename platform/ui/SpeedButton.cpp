#include "ui/SpeedButton.h"

#include "ui/Guard.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

TSpeedButton::TSpeedButton(QWidget *parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QObject::connect(this, &QAbstractButton::clicked, this, [this] { runOnClick(); });
}

void TSpeedButton::Click()
{
    if (!isEnabled())
        return;
    nextCheckState();
    runOnClick();
}

void TSpeedButton::runOnClick()
{
    if (!OnClick)
        return;
    TNotifyEvent h = OnClick;
    lq::guarded([&] { h(this); });
}

void TSpeedButton::SetGroupIndex(int v)
{
    FGroupIndex = v;
    setCheckable(v != 0);
    if (v == 0)
        applyDown(false);
    else if (FDown)
        SetDown(true); // puts the rest of the new group up
}

void TSpeedButton::SetAllowAllUp(bool v)
{
    FAllowAllUp = v;
    if (FGroupIndex == 0 || !parentWidget())
        return;
    // The library keeps one setting per group.
    for (TSpeedButton *b : parentWidget()->findChildren<TSpeedButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (b != this && b->FGroupIndex == FGroupIndex)
            b->FAllowAllUp = v;
}

void TSpeedButton::SetDown(bool v)
{
    if (FGroupIndex == 0)
        v = false;
    if (v == FDown)
        return;
    if (FDown && !FAllowAllUp)
        return;
    applyDown(v);
    if (v && parentWidget())
        for (TSpeedButton *b : parentWidget()->findChildren<TSpeedButton *>(QString(), Qt::FindDirectChildrenOnly))
            if (b != this && b->FGroupIndex == FGroupIndex && b->FDown)
                b->applyDown(false);
}

void TSpeedButton::applyDown(bool v)
{
    const bool changed = v != FDown;
    FDown = v;
    FSyncing = true;
    setChecked(v);
    FSyncing = false;
    if (changed)
        emit DownChanged(v);
}

void TSpeedButton::nextCheckState()
{
    // Runs on a click just before `clicked`: the toggle comes before OnClick.
    if (FGroupIndex == 0)
        return;
    if (FDown) {
        if (FAllowAllUp)
            SetDown(false);
    } else {
        SetDown(true);
    }
    applyDown(FDown); // keep Qt's checked state in step even when the toggle was refused
}

void TSpeedButton::checkStateSet()
{
    if (!FSyncing && isChecked() != FDown)
        applyDown(FDown);
}

void TSpeedButton::paintEvent(QPaintEvent *e)
{
    if (!FDown) {
        QToolButton::paintEvent(e);
        return;
    }
    // A down button is drawn pressed in: a darker sunken face, and its picture and caption shifted
    // by a pixel, so the button that started something stands out from the raised ones around it.
    QStylePainter p(this);
    const QColor face = palette().color(QPalette::Button);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(face.darker(190));
    p.setBrush(face.darker(130));
    p.drawRect(r);
    p.setPen(face.darker(160));
    p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
    p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    opt.rect = rect().translated(1, 1);
    opt.state |= QStyle::State_Sunken | QStyle::State_On;
    p.drawControl(QStyle::CE_ToolButtonLabel, opt);
}
