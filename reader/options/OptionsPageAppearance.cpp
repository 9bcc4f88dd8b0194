/*
 * Runs the Appearance > General page. The page shows the editor's colours and font on a read-only
 * preview memo. Each colour picker pushes its colour into the preview at once, and the font button
 * does the same for the font. Apply then reads the background, text colour and font back from the
 * preview, and the link, e-mail and spoken-word colours from their pickers. PageShow puts the
 * sample text into the preview on every activation, but loads the pickers only on the first
 * activation of a showing. SetLowVisionColors feeds the same pickers, so the preset reaches the
 * preview by the same signals.
 */
#include "reader/options/OptionsPageAppearance.h"

#include "editor/PlusMemoU.h"
#include "reader/MainFormU.h"
#include "reader/ReaderServices.h"
#include "ui/Guard.h"
#include "ui_OptionsPageAppearance.h"

#include <QEvent>
#include <QStyle>
#include <QTextCursor>

namespace {

// The preview's word separators: the first word ends at the first of them.
const QString kSeparators = QStringLiteral(" ,.:;");

} // namespace

TOptionsPageAppearance::TOptionsPageAppearance(TfrmMain *Main, QWidget *Parent)
    : TOptionsPage(Main, Parent), ui(new Ui::TOptionsPageAppearance)
{
    ui->setupUi(this);
    ui->imgTip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    // The preview is display-only and has the same separators that ShowSpokenWordColor scans, so
    // the first word it highlights ends where the preview's own word separation ends.
    TPlusMemoU *preview = ui->pmuFullScreen;
    preview->SetDisplayOnly(true);
    preview->SetSeparators(kSeparators);
    preview->UrlHighlighter().Launch = false;
    // The "Custom" label is set in code rather than in the form file, so changeEvent has to set it
    // again after a language change.
    for (TColorPickerButton *picker : {ui->clrFullBackColor, ui->clrFullTextColor, ui->clrFullSpokenWordBackground,
                                       ui->clrFullUrlColor, ui->clrEmail, ui->clrFormBackground})
        picker->SetCustomText(tr("Custom"));

    // Background and text colour go only into the preview; Apply reads them back from there, so
    // the preview is where the chosen values live.
    lq::connect(ui->clrFullBackColor, &TColorPickerButton::ColorChanged, this,
                [preview](const QColor &c) { preview->SetBackColor(c); });
    lq::connect(ui->clrFullTextColor, &TColorPickerButton::ColorChanged, this,
                [preview](const QColor &c) { preview->SetFontColor(c); });
    // The link colours go into the URL highlighter, and ReApplyKeywords recolours the links
    // already shown in the sample text.
    lq::connect(ui->clrFullUrlColor, &TColorPickerButton::ColorChanged, this, [preview](const QColor &c) {
        preview->UrlHighlighter().WebURL = c;
        preview->ReApplyKeywords();
    });
    lq::connect(ui->clrEmail, &TColorPickerButton::ColorChanged, this, [preview](const QColor &c) {
        preview->UrlHighlighter().EmailURL = c;
        preview->ReApplyKeywords();
    });
    lq::connect(ui->clrFullSpokenWordBackground, &TColorPickerButton::ColorChanged, this,
                [this] { ShowSpokenWordColor(); });
    lq::connect(ui->btnFullFont, &QPushButton::clicked, this, [this] { btnFullFontClick(); });
    // The basic edition offers no link colours (the preview still shows the ones in force).
    if constexpr (BasicEdition)
        for (QWidget *w : std::initializer_list<QWidget *>{ui->lblFullUrlColor, ui->clrFullUrlColor, ui->lblEmail, ui->clrEmail})
            w->hide();
}

TOptionsPageAppearance::~TOptionsPageAppearance()
{
    delete ui;
}

void TOptionsPageAppearance::SetSampleText()
{
    // Old extra selections are cleared first, so a first-word highlight from before does not stay
    // on top of the new text.
    ui->pmuFullScreen->setExtraSelections({});
    ui->pmuFullScreen->SetText(QStringList{tr("This is how your text will "), tr("appear"), QString(),
                                           tr("UrlLinks : "), QStringLiteral("http://www.loquaverse.example"),
                                           tr("Email: "), QStringLiteral("info@loquaverse.example")}
                                   .join(u'\n'));
}

void TOptionsPageAppearance::ShowSpokenWordColor()
{
    TPlusMemoU *preview = ui->pmuFullScreen;
    const QString text = preview->toPlainText();
    // The scan stops at the first separator or at the end of the text. For example, "This is
    // how..." stops at the space at index 4, so "This" (positions 0 to 4) gets the spoken-word
    // background.
    qsizetype end = 0;
    while (end < text.size() && !kSeparators.contains(text.at(end)))
        ++end;
    QTextEdit::ExtraSelection word;
    word.cursor = QTextCursor(preview->document());
    word.cursor.setPosition(0);
    word.cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    word.format.setBackground(ui->clrFullSpokenWordBackground->SelectedColor());
    preview->setExtraSelections({word});
}

void TOptionsPageAppearance::PageShow(bool ShownBefore)
{
    // The sample text is reset on every activation, even when the controls keep their values from
    // earlier in this showing.
    SetSampleText();
    if (ShownBefore)
        return;
    const TDisplaySettings &d = FMain->DisplaySettings();
    ui->pmuFullScreen->setFont(d.Font);
    ui->pmuFullScreen->SetFontColor(TfrmMain::WinColor(d.FontColor));
    // Each picker whose colour changes carries it into the preview.
    ui->clrFullBackColor->SetSelectedColor(TfrmMain::WinColor(d.Background));
    ui->clrFullTextColor->SetSelectedColor(TfrmMain::WinColor(d.FontColor));
    ui->clrEmail->SetSelectedColor(TfrmMain::WinColor(d.EmailColor));
    ui->clrFullUrlColor->SetSelectedColor(TfrmMain::WinColor(d.UrlColor));
    ui->clrFullSpokenWordBackground->SetSelectedColor(TfrmMain::WinColor(d.SpokenWordColor));
    ui->clrFormBackground->SetSelectedColor(TfrmMain::WinColor(FMain->PanelColor()));
}

void TOptionsPageAppearance::Apply()
{
    // Starts from a copy of the current settings, so any field this page does not edit keeps its
    // value.
    TDisplaySettings d = FMain->DisplaySettings();
    d.Background = TfrmMain::ColorToWin(ui->pmuFullScreen->GetBackColor());
    d.Font = ui->pmuFullScreen->font();
    d.FontColor = TfrmMain::ColorToWin(ui->pmuFullScreen->GetFontColor());
    d.UrlColor = TfrmMain::ColorToWin(ui->clrFullUrlColor->SelectedColor());
    d.EmailColor = TfrmMain::ColorToWin(ui->clrEmail->SelectedColor());
    d.SpokenWordColor = TfrmMain::ColorToWin(ui->clrFullSpokenWordBackground->SelectedColor());
    FMain->SetDisplaySettings(d);
    // The settings are stored before ApplyDisplaySettings runs, so it applies the new values.
    FMain->ApplyDisplaySettings();
    FMain->SetPanelColor(TfrmMain::ColorToWin(ui->clrFormBackground->SelectedColor()));
}

void TOptionsPageAppearance::SetLowVisionColors()
{
    // The current preview font is copied and only its family and size are changed, so weight,
    // italics and the like carry over.
    QFont font = ui->pmuFullScreen->font();
    font.setFamily(QStringLiteral("Arial"));
    font.setPointSize(36);
    ui->pmuFullScreen->setFont(font);
    ui->clrFullBackColor->SetSelectedColor(QColor(0, 0, 0));
    ui->clrFullTextColor->SetSelectedColor(QColor(255, 255, 255));
    ui->clrFullSpokenWordBackground->SetSelectedColor(QColor(255, 0, 0));
}

void TOptionsPageAppearance::btnFullFontClick()
{
    // A cancelled font dialog gives an empty optional, and the preview font stays as it was.
    if (const std::optional<QFont> chosen = ReaderServices().FontDialog(window(), ui->pmuFullScreen->font()))
        ui->pmuFullScreen->setFont(*chosen);
}

void TOptionsPageAppearance::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // retranslateUi only covers the form's own strings, so the "Custom" text set in code is
        // translated again here.
        for (TColorPickerButton *picker : {ui->clrFullBackColor, ui->clrFullTextColor, ui->clrFullSpokenWordBackground,
                                           ui->clrFullUrlColor, ui->clrEmail, ui->clrFormBackground})
            picker->SetCustomText(tr("Custom"));
    }
    TOptionsPage::changeEvent(e);
}
