#include "ui/SpeedButton.h"

#include "ui/Guard.h"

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
