/*
 * Builds a drop-down tool button whose icon shows the selected colour: the constructor lays the
 * palette out as a grid of swatch buttons inside a single menu entry, followed by a custom entry.
 * A palette click goes through ChooseColor and the custom entry through ChooseCustom, and both end
 * in SetSelectedColor, which repaints the icon and emits ColorChanged only when the colour
 * differs. When ColorDialogForTests is assigned, it replaces the colour dialog.
 */
#include "ui/ColorPickerButton.h"

#include "ui/Guard.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidgetAction>

// Empty by default, in which case ChooseCustom opens QColorDialog.
std::function<std::optional<QColor>(QWidget *, const QColor &)> TColorPickerButton::ColorDialogForTests;

namespace {

constexpr int kColumns = 8;
constexpr int kSwatch = 18;

// Fills the pixmap inset by one pixel and outlines it in translucent black; an invalid colour, the
// button's starting state, leaves just the outline as an empty box.
QIcon Swatch(const QColor &color, const QSize &size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    if (color.isValid())
        p.fillRect(pm.rect().adjusted(0, 0, -1, -1), color);
    p.setPen(QColor(0, 0, 0, 140));
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return QIcon(pm);
}

} // namespace

const QList<QColor> &TColorPickerButton::Palette()
{
    // Built once, on the first call; the grid takes its rows from this order, eight colours per
    // row.
    static const QList<QColor> colors = [] {
        QList<QColor> c;
        for (const char *name : {"#000000", "#993300", "#333300", "#003300", "#003366", "#000080", "#333399", "#333333",
                                 "#800000", "#FF6600", "#808000", "#008000", "#008080", "#0000FF", "#666699", "#808080",
                                 "#FF0000", "#FF9900", "#99CC00", "#339966", "#33CCCC", "#3366FF", "#800080", "#999999",
                                 "#FF00FF", "#FFCC00", "#FFFF00", "#00FF00", "#00FFFF", "#00CCFF", "#993366", "#C0C0C0",
                                 "#FF99CC", "#FFCC99", "#FFFF99", "#CCFFCC", "#CCFFFF", "#99CCFF", "#CC99FF", "#FFFFFF"})
            c << QColor(QString::fromLatin1(name));
        return c;
    }();
    return colors;
}

TColorPickerButton::TColorPickerButton(QWidget *parent) : QToolButton(parent)
{
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(40, 14));
    FMenu = new QMenu(this);
    auto *grid = new QWidget(FMenu);
    auto *layout = new QGridLayout(grid);
    layout->setSpacing(2);
    layout->setContentsMargins(4, 4, 4, 4);
    // Index i goes to row i / 8, column i % 8: the tenth colour (i = 9) lands in row 1, column 1,
    // and the 40 entries make five rows.
    for (int i = 0; i < Palette().size(); ++i) {
        const QColor color = Palette().at(i);
        auto *b = new QToolButton(grid);
        b->setAutoRaise(true);
        b->setIconSize(QSize(kSwatch, kSwatch));
        b->setIcon(Swatch(color, QSize(kSwatch, kSwatch)));
        b->setToolTip(color.name().toUpper());
        // The colour is captured by value, so each button keeps its own. The menu is closed by
        // hand because the click lands on a button inside the grid, not on a menu action.
        connect(b, &QToolButton::clicked, this, lq::guard([this, color] {
                    FMenu->close();
                    ChooseColor(color);
                }));
        layout->addWidget(b, i / kColumns, i % kColumns);
    }
    auto *action = new QWidgetAction(FMenu);
    action->setDefaultWidget(grid);
    FMenu->addAction(action);
    FMenu->addSeparator();
    FCustom = FMenu->addAction(QStringLiteral("Custom"));
    connect(FCustom, &QAction::triggered, this, lq::guard([this] { ChooseCustom(); }));
    setMenu(FMenu);
    // Paints the empty swatch, since FColor starts invalid.
    UpdateSwatch();
}

void TColorPickerButton::SetSelectedColor(const QColor &color)
{
    // Setting the current colour again returns here, so it raises no ColorChanged.
    if (color == FColor)
        return;
    FColor = color;
    UpdateSwatch();
    emit ColorChanged(FColor);
}

void TColorPickerButton::SetCustomText(const QString &text)
{
    FCustom->setText(text);
}

void TColorPickerButton::ChooseCustom()
{
    std::optional<QColor> chosen;
    if (ColorDialogForTests) {
        chosen = ColorDialogForTests(this, FColor);
    } else {
        // The dialog starts from white when no colour is set yet; on cancel it returns an invalid
        // colour, which changes nothing.
        const QColor c = QColorDialog::getColor(FColor.isValid() ? FColor : QColor(Qt::white), window());
        if (c.isValid())
            chosen = c;
    }
    // toRgb brings the dialog's or the hook's answer to the RGB spec the palette colours use, so
    // the equality test in SetSelectedColor compares like with like.
    if (chosen && chosen->isValid())
        SetSelectedColor(chosen->toRgb());
}

void TColorPickerButton::UpdateSwatch()
{
    // Drawn at the button's icon size, 40 by 14, so the swatch fills the face.
    setIcon(Swatch(FColor, iconSize()));
}
