#include "reader/AutoHideUnit.h"

#include "reader/NewAbout.h"
#include "ui/Keys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

TfrmAutoHide::TfrmAutoHide(QWidget *Owner) : QDialog(Owner)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(307, 148);
    // The program's picture: the speech bubble of its logo.
    imgLQLogo->setPixmap(TfrmAbout::LogoPicture().copy(0, 0, 60, 66).scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    imgLQLogo->setAlignment(Qt::AlignCenter);
    // A memo's narrow margin: each line of the notice fits the memo's width.
    memAutoHide->document()->setDocumentMargin(2);
    SetNoticeText();
    connect(btnAutoHideOK, &QPushButton::clicked, this, &QDialog::accept);
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TfrmAutoHide::SetNoticeText()
{
    // One line of the notice per line of the text; the trailing blanks belong to the lines.
    memAutoHide->setPlainText(tr("You have turned the Auto-hide feature \n"
                                 "ON.\n"
                                 "\n"
                                 "Now, when Loquaverse is DOCKED, \n"
                                 "you will need to move your mouse to \n"
                                 "the VERY top of the screen to cause \n"
                                 "Loquaverse to reappear.\n"
                                 "\n"
                                 "You may also click on the \n"
                                 "Loquaverse icon on the Windows \n"
                                 "TASK BAR or SYSTEM TRAY to cause \n"
                                 "Loquaverse to reappear.\n"
                                 "\n"
                                 "If Loquaverse doesn't appear to \n"
                                 "\"hide\", just click on another \n"
                                 "application."));
}

void TfrmAutoHide::keyPressEvent(QKeyEvent *e)
{
    // A dialog would close on Escape and press a button on Enter; this notice does neither.
    if (!lq::SwallowDialogKeys(e))
        QDialog::keyPressEvent(e);
}

void TfrmAutoHide::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) {
        retranslateUi(this);
        SetNoticeText();
    }
    QDialog::changeEvent(e);
}
