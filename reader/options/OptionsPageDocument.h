#pragma once
// Startup > Document: what the reader shows at start (a blank document, the home text, a file),
// the home text itself ("HomeStart.txt" in the documents folder) and the home file. Loads once
// per showing; OK writes the home text when it was edited and stores the file and the kind.

#include "reader/options/OptionsPage.h"

namespace Ui {
class TOptionsPageDocument;
}
class QButtonGroup;

class TOptionsPageDocument : public TOptionsPage {
    Q_OBJECT
public:
    TOptionsPageDocument(TfrmMain *Main, QWidget *Parent);
    ~TOptionsPageDocument() override;

    // Once per showing: the home text from its file (empty when it cannot be read), the home
    // file and the home kind.
    void PageShow(bool ShownBefore) override;
    // The home text written when edited (a failure is reported and the old file stays whole;
    // the file and the kind are stored all the same), then the home file and the kind (none
    // chosen: the stored kind stays).
    void Apply() override;

protected:
    void changeEvent(QEvent *e) override;

private:
    void btnFileBrowseClick();

    Ui::TOptionsPageDocument *ui;
    QButtonGroup *FKinds = nullptr; // the home kinds, id = kind
};
