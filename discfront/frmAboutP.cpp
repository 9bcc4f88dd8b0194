/*
 * The about box: a fixed outer size, a logo drawn in code, a button that opens MakerSiteAddress
 * through the launcher, and OK, which accepts.
 */
#include "discfront/frmAboutP.h"
#include "discfront/DiscServices.h"
#include "discfront/DiscfrontP.h"
#include "discfront/OuterSize.h"
#include "ui/Guard.h"

#include <QLinearGradient>
#include <QPainter>

TfrmAbout::TfrmAbout(QWidget *Parent)
    : QDialog(Parent)
{
    setupUi(this);
    // These flags are set before the size is asked for, as the frame depends on them.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    (new TOuterSize(this))->Set(QSize(325, 267)); // frame included
    Image1->setPixmap(MakeLogo());
    btnWebsite->setText(MakerSiteAddress());
    lq::connect(btnWebsite, &QPushButton::clicked, this, &TfrmAbout::btnWebsiteClick);
    lq::connect(btnOK, &QPushButton::clicked, this, &TfrmAbout::btnOKClick);
}

int TfrmAbout::ShowModal()
{
    // Returns exec's result, the code OK accepts with.
    return exec();
}

void TfrmAbout::btnWebsiteClick()
{
    DiscServices().Launcher->OpenDocument(MakerSiteAddress());
}

void TfrmAbout::btnOKClick()
{
    accept();
}

// Draws the whole logo into a 272x61 pixmap; fillRect covers it first, so the pixmap's
// uninitialised content never shows.
QPixmap TfrmAbout::MakeLogo()
{
    QPixmap pm(272, 61);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs diagonally from corner to corner.
    QLinearGradient g(0, 0, 272, 61);
    g.setColorAt(0, QColor(18, 52, 110));
    g.setColorAt(1, QColor(40, 120, 190));
    p.fillRect(pm.rect(), g);
    // A disc.
    QRadialGradient disc(QPointF(32, 30), 24);
    disc.setColorAt(0, QColor(250, 250, 255));
    disc.setColorAt(0.6, QColor(200, 215, 235));
    disc.setColorAt(1, QColor(150, 170, 200));
    p.setPen(QPen(QColor(230, 235, 245), 1));
    p.setBrush(disc);
    // The disc spans x 9 to 55, so the text from x 66 clears it.
    p.drawEllipse(QPointF(32, 30), 23, 23);
    p.setBrush(QColor(30, 70, 130));
    p.drawEllipse(QPointF(32, 30), 5, 5);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(26);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(66, 6, 200, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Discfront"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(11);
    p.setFont(sub);
    p.setPen(QColor(210, 225, 245));
    p.drawText(QRect(68, 36, 200, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("the start page of your disc"));
    return pm;
}
