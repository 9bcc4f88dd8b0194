// The editor's look from the display settings, the panel colour, the status panels and the
// flag pictures, and the main window's table of run-time messages.

#include "reader/MainFormU.h"

#include "editor/PlusMemoU.h"
#include "reader/siLang.h"
#include "ui/Colors.h"
#include "ui/Menus.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>
#include "language/LQNPLang.h"
#include <QStatusBar>

QColor TfrmMain::WinColor(uint32_t Color)
{
    return lq::ToQColor(Color);
}

uint32_t TfrmMain::ColorToWin(const QColor &Color)
{
    return lq::FromQColor(Color);
}

void TfrmMain::ApplyDisplaySettings()
{
    PlusMemo1->SetBackColor(WinColor(FDisplay.Background));

    TUrlHighlighterU &url = PlusMemo1->UrlHighlighter();
    const QColor urlColor = WinColor(FDisplay.UrlColor);
    // The URL colour is compared first so that keywords are re-applied only when it has changed.
    const bool urlChanged = url.WebURL != urlColor;
    if (urlChanged)
        url.WebURL = urlColor;

    const QFont cur = PlusMemo1->font();
    const QFont &want = FDisplay.Font;
    const QColor wantColor = WinColor(FDisplay.FontColor);
    // Font and colour are set together, and only when the colour or one of these font attributes
    // differs; other QFont properties are not compared.
    const bool same = PlusMemo1->GetFontColor() == wantColor && cur.family() == want.family()
                      && cur.pointSize() == want.pointSize() && cur.bold() == want.bold()
                      && cur.italic() == want.italic() && cur.underline() == want.underline()
                      && cur.strikeOut() == want.strikeOut();
    if (!same) {
        PlusMemo1->setFont(want);
        PlusMemo1->SetFontColor(wantColor);
    }

    // FLoading is held true while the font slider is moved to the editor's point size, so code
    // that checks it can tell this from a user change. The earlier value is restored rather than
    // cleared, so a caller that was already loading stays loading.
    const bool wasLoading = FLoading;
    FLoading = true;
    sclFont->SetPosition(PlusMemo1->font().pointSize());
    FLoading = wasLoading;

    if (urlChanged)
        PlusMemo1->ReApplyKeywords();
}

void TfrmMain::SetPanelColor(uint32_t Color)
{
    FPanelColor = Color;
    const QColor c = WinColor(Color);
    // Both the Window and Button roles take the colour. Auto-fill is switched on because without
    // it a child widget does not paint its Window colour.
    for (QWidget *w : std::initializer_list<QWidget *>{pnlVCRControls, pnlTop, panBottom, panSliderFace, sclSpeed, sclFont}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, c);
        pal.setColor(QPalette::Button, c);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
}

TElidedLabel *TfrmMain::StatusPanel(int Index)
{
    // Panels are created on demand up to Index. StatusPanel(1) on an empty bar adds panel 0
    // (minimum width 120, no stretch) and panel 1 (minimum width 200, stretch 1); later calls
    // return the existing ones.
    while (FStatusPanels.size() <= Index) {
        auto *panel = new TElidedLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(FStatusPanels.size()));
        panel->setMinimumWidth(FStatusPanels.isEmpty() ? 120 : 200);
        StatusBar1->addWidget(panel, FStatusPanels.isEmpty() ? 0 : 1);
        FStatusPanels.append(panel);
    }
    return FStatusPanels[Index];
}

// The flag pictures of the voice languages, drawn here: 0 English (United Kingdom), 1 French,
// 2 German, 3 Spanish, 4 Italian, 5 Dutch, 6 Portuguese. Other indexes show no flag.
QPixmap TfrmMain::FlagPicture(int Index, int Size)
{
    // Flags are 3:2 and the height truncates, so Size 25 gives a 25 × 16 picture.
    const int w = Size, h = Size * 2 / 3;
    QPixmap pm(w, h);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    auto vertical = [&](QColor a, QColor b, QColor c) {
        p.fillRect(QRectF(0, 0, w / 3.0, h), a);
        p.fillRect(QRectF(w / 3.0, 0, w / 3.0, h), b);
        // The last stripe takes what remains of w, so the three widths add up to w exactly.
        p.fillRect(QRectF(2 * w / 3.0, 0, w - 2 * w / 3.0, h), c);
    };
    auto horizontal = [&](QColor a, QColor b, QColor c, double mid = 1.0 / 3) {
        // mid is the middle band's share of the height, and the rest is split evenly above and
        // below it. With mid 0.5 (case 3) the bands are 0.25h, 0.5h and 0.25h.
        const double top = (1.0 - mid) / 2 * h;
        p.fillRect(QRectF(0, 0, w, top), a);
        p.fillRect(QRectF(0, top, w, mid * h), b);
        p.fillRect(QRectF(0, top + mid * h, w, h - top - mid * h), c);
    };
    switch (Index) {
    case 0: {
        const QColor blue(1, 33, 105), red(200, 16, 46);
        p.fillRect(pm.rect(), blue);
        // Wide white diagonals are drawn first with narrower red ones over them, then the white
        // cross with a narrower red cross over it, so each red part keeps a white edge.
        p.setPen(QPen(Qt::white, h / 5.0));
        p.drawLine(QPointF(0, 0), QPointF(w, h));
        p.drawLine(QPointF(0, h), QPointF(w, 0));
        p.setPen(QPen(red, h / 12.0));
        p.drawLine(QPointF(0, 0), QPointF(w, h));
        p.drawLine(QPointF(0, h), QPointF(w, 0));
        p.fillRect(QRectF(w * 0.40, 0, w * 0.20, h), Qt::white);
        p.fillRect(QRectF(0, h * 0.35, w, h * 0.30), Qt::white);
        p.fillRect(QRectF(w * 0.44, 0, w * 0.12, h), red);
        p.fillRect(QRectF(0, h * 0.40, w, h * 0.20), red);
        break;
    }
    case 1: vertical(QColor(0, 35, 149), Qt::white, QColor(237, 41, 57)); break;
    case 2: horizontal(Qt::black, QColor(221, 0, 0), QColor(255, 206, 0)); break;
    case 3: horizontal(QColor(170, 21, 27), QColor(241, 191, 0), QColor(170, 21, 27), 0.5); break;
    case 4: vertical(QColor(0, 146, 70), Qt::white, QColor(206, 43, 55)); break;
    case 5: horizontal(QColor(174, 28, 40), Qt::white, QColor(33, 70, 139)); break;
    case 6:
        p.fillRect(QRectF(0, 0, w * 0.4, h), QColor(0, 102, 0));
        p.fillRect(QRectF(w * 0.4, 0, w * 0.6, h), QColor(255, 0, 0));
        p.setBrush(QColor(255, 204, 0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(w * 0.4, h / 2.0), h / 5.0, h / 5.0);
        break;
    default:
        return QPixmap();
    }
    // A faint translucent black outline, offset by half a pixel so the one-pixel antialiased line
    // falls on pixel centres.
    p.setPen(QColor(0, 0, 0, 90));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    return pm;
}

// The main window's run-time messages by key, translated with the form.
void TfrmMain::CreateLanguageTable()
{
    // QT_TRANSLATE_NOOP only marks the English texts for extraction under the TfrmMain context;
    // siLang1 looks them up by key.
    siLang1 = new TsiLang(this, "TfrmMain",
                          {
                              {"VoiceNotInstalled", QT_TRANSLATE_NOOP("TfrmMain", "Voice not installed")},
                              {"VoiceError", QT_TRANSLATE_NOOP("TfrmMain", "Voice error")},
                              {"ErrorLoading", QT_TRANSLATE_NOOP("TfrmMain", "Error loading ")},
                              {"Searchstringnotfound", QT_TRANSLATE_NOOP("TfrmMain", "Search string not found")},
                              {"CannotUseVoice", QT_TRANSLATE_NOOP("TfrmMain", "Cannot use current voice")},
                          });
    // Menu items are built in code: their captions as built (English, the source language) are
    // kept to translate them again after each switch.
    for (TMenuItem *item : findChildren<TMenuItem *>())
        if (!item->Caption().isEmpty() && item->Caption() != QLatin1String("-"))
            FMenuSources.append({item, item->Caption()});
    // Texts set by code follow the new language.
    siLang1->OnChangeLanguage = [this] {
        // Each caption is translated from its stored English source, not from its current text, so
        // a second switch never looks up an already translated caption. Entries whose item tests
        // null are skipped.
        for (const auto &[item, source] : FMenuSources)
            if (item)
                item->SetCaption(QCoreApplication::translate("TfrmMain", source.toUtf8().constData()));
        ShowVoiceStatus();
        ApplyEditionTexts();
    };
}
