/*
 * Shows message boxes through a replaceable service. lq::MessageBox fills a TMessageBoxRequest and
 * hands it to MessageService(), which is the installed service when one is set and the built-in
 * TQtMessageService otherwise. The Qt service turns the button flags into QMessageBox buttons
 * through kButtons, marks the default, adds break chances to long texts and maps the pressed
 * button back to a result. SetMessageService returns the previous service, so a caller can put it
 * back.
 */
#include "ui/MessageService.h"

#include "ui/Application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

TQtMessageService g_real;
// Null until SetMessageService installs a service.
TMessageService *g_service = nullptr;

struct BtnMap {
    int flag;
    QMessageBox::StandardButton qt;
    int result;
};
// Each row links a button flag, its QMessageBox button and the result returned when it is pressed;
// buttons are added in this row order.
const BtnMap kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},
    {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
};

// A message box's text wraps at blanks only; a long run without one (a path, a long word) gets
// a zero-width break chance after each of its characters, so it wraps anywhere instead of being
// cut off at the box's edge.
QString BreakLongRuns(const QString &Text)
{
    // Runs longer than 24 characters get break chances; a run of exactly 24 stays as it is.
    // Example: a 30-character path without surrogates or marks gets 29 break chances.
    constexpr qsizetype kLongRun = 24;
    QString out;
    out.reserve(Text.size() * 2);
    qsizetype runStart = 0;
    // i also takes the value Text.size(), so the last run is handled after the final character;
    // each blank is copied after its run.
    for (qsizetype i = 0; i <= Text.size(); ++i) {
        if (i < Text.size() && !Text[i].isSpace())
            continue;
        const QStringView run = QStringView(Text).mid(runStart, i - runStart);
        if (run.size() > kLongRun) {
            for (qsizetype k = 0; k < run.size(); ++k) {
                out += run[k];
                // Not inside a surrogate pair, nor before a combining mark.
                if (k + 1 < run.size() && !run[k].isHighSurrogate() && !run[k + 1].isMark())
                    out += QChar(0x200B);
            }
        } else {
            out += run;
        }
        if (i < Text.size())
            out += Text[i];
        runStart = i + 1;
    }
    return out;
}

} // namespace

int DefaultResult(const TMessageBoxRequest &r)
{
    // An explicit default wins; otherwise the first present button in this order is the default.
    // Example: mbYes|mbNo|mbCancel gives mrYes, mbAbort|mbRetry|mbIgnore gives mrRetry, and no
    // buttons count as mbOK, giving mrOk.
    if (r.DefaultButton != mrNone)
        return r.DefaultButton;
    const TMsgDlgButtons b = r.Buttons ? r.Buttons : mbOK;
    for (int flag : {int(mbOK), int(mbYes), int(mbRetry), int(mbAbort), int(mbIgnore), int(mbNo), int(mbCancel)})
        if (b & flag)
            for (const BtnMap &m : kButtons)
                if (m.flag == flag)
                    return m.result;
    return mrOk;
}

int TQtMessageService::Show(const TMessageBoxRequest &r)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (r.Type) {
    case mtWarning: icon = QMessageBox::Warning; break;
    case mtError: icon = QMessageBox::Critical; break;
    case mtInformation: icon = QMessageBox::Information; break;
    case mtConfirmation: icon = QMessageBox::Question; break;
    case mtCustom: break;
    }
    // Without a parent the box centres on the active window, if any.
    QWidget *parent = r.Parent ? r.Parent : QApplication::activeWindow();
    // Texts are shown as they are: a file name is never taken for markup.
    QMessageBox box(icon, r.Caption, BreakLongRuns(r.Text), QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    const TMsgDlgButtons buttons = r.Buttons ? r.Buttons : mbOK;
    const int def = DefaultResult(r);
    for (const BtnMap &m : kButtons)
        if (buttons & m.flag) {
            QPushButton *b = box.addButton(m.qt);
            if (m.result == def)
                box.setDefaultButton(b);
        }
    // exec() returns the pressed standard button, which the loop below looks up in kButtons.
    const int pressed = box.exec();
    for (const BtnMap &m : kButtons)
        if (pressed == m.qt)
            return m.result;
    // A result that matches no row gives mrCancel when a Cancel button was offered, else mrNone.
    return (buttons & mbCancel) ? mrCancel : mrNone;
}

namespace lq {

TMessageService &MessageService() { return g_service ? *g_service : g_real; }

TMessageService *SetMessageService(TMessageService *service)
{
    TMessageService *old = g_service;
    g_service = service;
    return old;
}

int MessageBox(QWidget *parent, const QString &text, const QString &caption, TMsgDlgButtons buttons, TMsgDlgType type,
               int defaultButton)
{
    TMessageBoxRequest r;
    r.Parent = parent;
    // An empty caption is replaced by the application's title.
    r.Caption = caption.isEmpty() ? Application().Title() : caption;
    r.Text = text;
    r.Type = type;
    r.Buttons = buttons;
    r.DefaultButton = defaultButton;
    return MessageService().Show(r);
}

int MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, QWidget *parent)
{
    return MessageBox(parent, text, QString(), buttons, type);
}

void ShowMessage(const QString &text, QWidget *parent) { MessageBox(parent, text, QString(), mbOK, mtInformation); }

} // namespace lq
