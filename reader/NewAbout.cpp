#include "reader/NewAbout.h"

#include "controls/SkEasterEgg.h"
#include "ui/Guard.h"
#include "ui/KeyRouter.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCursor>

TfrmAbout::TfrmAbout(QWidget *Owner) : QDialog(Owner)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(293, 301);
    Image1->setPixmap(LogoPicture());
    CentreMemos();
    connect(OKButton, &QPushButton::clicked, this, lq::guard([this] { OKButtonClick(OKButton); }));
    // The box sees every key first, so the hidden word counts whatever has the focus.
    TFormKeys::For(this)->SetKeyPreview(true);
    SkEasterEgg1 = new TSkEasterEgg(this);
    SkEasterEgg1->setObjectName(QStringLiteral("SkEasterEgg1"));
    SkEasterEgg1->SetControlKeys(ssAlt);
    SkEasterEgg1->SetEggString(QStringLiteral("yolk"));
    SkEasterEgg1->SetActive(true);
    SkEasterEgg1->OnEgg = lq::handler(this, &TfrmAbout::SkEasterEgg1Egg);
    // Centred on the primary screen's available area; with no screen, the window system places the
    // box.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TfrmAbout::CentreMemos()
{
    // Selecting the whole document and merging a block format centres every paragraph while
    // keeping the rest of each block's formatting.
    for (QTextEdit *memo : {memCopyright, memCredits}) {
        QTextCursor c(memo->document());
        c.select(QTextCursor::Document);
        QTextBlockFormat f;
        f.setAlignment(Qt::AlignHCenter);
        c.mergeBlockFormat(f);
    }
}

void TfrmAbout::showEvent(QShowEvent *e)
{
    // The base handler runs first, so the box is already shown when it is raised and activated.
    QDialog::showEvent(e);
    lq::guarded([&] { FormShow(this); });
}

void TfrmAbout::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        lq::guarded([&] {
            retranslateUi(this);
            CentreMemos();
        });
    QDialog::changeEvent(e);
}

void TfrmAbout::FormShow(QObject *)
{
    // Not left behind another program's window.
    raise();
    activateWindow();
}

void TfrmAbout::OKButtonClick(QObject *)
{
    close();
}

void TfrmAbout::SkEasterEgg1Egg(QObject *)
{
    // Nothing shows the notice again, so the credits stay until the box is closed.
    memCopyright->hide();
    memCredits->show();
}

QPixmap TfrmAbout::LogoPicture()
{
    // A blue speech bubble with sound waves, and the name beside it.
    QPixmap pm(182, 66);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(3, 6, 52, 42), 14, 14);
    QPainterPath tail;
    tail.moveTo(14, 44);
    tail.lineTo(8, 60);
    tail.lineTo(28, 46);
    tail.closeSubpath();
    // Uniting the tail with the bubble gives one outline, so the pen draws no seam where they
    // meet.
    bubble = bubble.united(tail);
    // Vertical gradient over the bubble's full height, from y 6 to 60: lighter at the top, darker
    // at the tail.
    QLinearGradient fill(0, 6, 0, 60);
    fill.setColorAt(0, QColor(70, 140, 230));
    fill.setColorAt(1, QColor(20, 60, 150));
    p.setPen(QPen(QColor(15, 45, 120), 1.5));
    p.setBrush(fill);
    p.drawPath(bubble);

    // Three waves leaving a small speaker dot.
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(18, 27), 4, 4);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        // Radii 8, 15 and 22 with alpha 255, 205 and 155, so each wave is fainter than the one
        // inside it.
        const qreal r = 8 + i * 7;
        p.setPen(QPen(QColor(255, 255, 255, 255 - i * 50), 2.6, Qt::SolidLine, Qt::RoundCap));
        // Qt angles are in sixteenths of a degree: each arc starts at -50° and spans 100°, opening
        // to the right of the dot.
        p.drawArc(QRectF(18 - r, 27 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
    }

    // The name as large as fits beside the bubble, whatever font the desktop substitutes.
    QFont name(QStringLiteral("DejaVu Serif"));
    name.setBold(true);
    name.setItalic(true);
    // Shrinks from 26 px until the word fits 116 px; if no size fits, the loop stops with 11 px
    // set.
    for (int size = 26; size > 10; --size) {
        name.setPixelSize(size);
        if (QFontMetricsF(name).horizontalAdvance(QStringLiteral("Loquaverse")) <= 116)
            break;
    }
    p.setFont(name);
    p.setPen(QColor(20, 60, 150));
    p.drawText(QRectF(60, 4, 122, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Loqua"));
    // The second half starts where the measured first half ends, so the two colours read as one
    // word.
    const qreal w = QFontMetricsF(name).horizontalAdvance(QStringLiteral("Loqua"));
    p.setPen(QColor(70, 140, 230));
    p.drawText(QRectF(60 + w, 4, 122, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("verse"));

    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(10);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(sub);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRectF(62, 40, 120, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TEXT TO SPEECH"));
    p.setPen(QPen(QColor(70, 140, 230), 1.5));
    p.drawLine(QPointF(62, 58), QPointF(176, 58));
    return pm;
}
