#include "ui/StdControls.h"

#include "ui/Guard.h"

TCheckBox::TCheckBox(QWidget *parent) : QCheckBox(parent)
{
    // toggled comes for a user's click and for a change by code alike.
    QObject::connect(this, &QAbstractButton::toggled, this, [this] {
        if (OnClick) {
            TNotifyEvent h = OnClick;
            lq::guarded([&] { h(this); });
        }
    });
}

TComboBox::TComboBox(QWidget *parent) : QComboBox(parent)
{
    // activated comes only from the user.
    QObject::connect(this, &QComboBox::activated, this, [this] {
        if (OnChange) {
            TNotifyEvent h = OnChange;
            lq::guarded([&] { h(this); });
        }
    });
}
