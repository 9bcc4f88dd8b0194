#pragma once
// Message boxes go through one service that tests replace.
//
//     lq::ShowMessage("Search string not found");                       // information, OK
//     if (lq::MessageDlg(text, mtConfirmation, mbYes | mbNo | mbCancel) == mrYes) ...
//     lq::MessageBox(this, text, caption, mbOK, mtWarning);
// Captions default to the application title (TApplication::Title).
// Tests install the recorder of tests/support/FakeMessageService.h.

#include "text/ShortName.h"

#include <QList>
#include <QString>

class QWidget;

enum TMsgDlgType { mtWarning,
                   mtError,
                   mtInformation,
                   mtConfirmation,
                   mtCustom };

enum TMsgDlgBtn : int {
    mbYes = 0x1,
    mbNo = 0x2,
    mbOK = 0x4,
    mbCancel = 0x8,
    mbAbort = 0x10,
    mbRetry = 0x20,
    mbIgnore = 0x40,
};
using TMsgDlgButtons = int;

enum TModalResult : int { mrNone = 0,
                          mrOk = 1,
                          mrCancel = 2,
                          mrAbort = 3,
                          mrRetry = 4,
                          mrIgnore = 5,
                          mrYes = 6,
                          mrNo = 7 };

struct TMessageBoxRequest {
    QWidget *Parent = nullptr;
    QString Caption;
    QString Text;
    TMsgDlgType Type = mtInformation;
    TMsgDlgButtons Buttons = mbOK;
    // The result of the button that Enter presses; mrNone: the first of OK, Yes, Retry.
    int DefaultButton = mrNone;
};

// The result a box gives when the user just presses Enter.
int DefaultResult(const TMessageBoxRequest &r);

class TMessageService {
public:
    virtual ~TMessageService() = default;
    // Shows the box modally and returns the TModalResult of the button pressed.
    virtual int Show(const TMessageBoxRequest &request) = 0;
};

// The real boxes (QMessageBox): the text is plain, and a long run without a blank wraps anywhere.
class TQtMessageService : public TMessageService {
public:
    int Show(const TMessageBoxRequest &request) override;
};

namespace lq {

TMessageService &MessageService();
// Installs a service (not owned); nullptr goes back to the real boxes. Returns the previous one.
TMessageService *SetMessageService(TMessageService *service);

int MessageBox(QWidget *parent, const QString &text, const QString &caption, TMsgDlgButtons buttons,
               TMsgDlgType type, int defaultButton = mrNone);
int MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, QWidget *parent = nullptr);
void ShowMessage(const QString &text, QWidget *parent = nullptr);

} // namespace lq
