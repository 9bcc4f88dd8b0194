#pragma once
// A button that shows a colour and offers others in a drop-down: a palette of fixed colours and
// a custom entry that opens the colour dialog. System colours are not offered.
//     clrText->SetSelectedColor(Qt::black);          // raises ColorChanged when it differs
//     connect(clrText, &TColorPickerButton::ColorChanged, this, [...]);
// ColorChanged is raised on every change of the colour, by the user or by code.

#include <QColor>
#include <QToolButton>
#include <functional>
#include <optional>

class QMenu;

class TColorPickerButton : public QToolButton {
    Q_OBJECT
public:
    explicit TColorPickerButton(QWidget *parent = nullptr);

    QColor SelectedColor() const { return FColor; }
    void SetSelectedColor(const QColor &color);
    // The caption of the custom-colour entry (in the interface language).
    void SetCustomText(const QString &text);
    // The palette offered, in order.
    static const QList<QColor> &Palette();

    // The colour dialog of the custom entry (tests answer it here; nullopt: cancelled).
    static std::function<std::optional<QColor>(QWidget *Parent, const QColor &Start)> ColorDialogForTests;
    // What the user's choice of a palette colour or of the custom entry does.
    void ChooseColor(const QColor &color) { SetSelectedColor(color); }
    void ChooseCustom();

signals:
    void ColorChanged(const QColor &color);

private:
    void UpdateSwatch();
    QMenu *FMenu = nullptr;
    QAction *FCustom = nullptr;
    QColor FColor;
};
