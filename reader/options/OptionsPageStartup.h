#pragma once
// Startup > General: start at login (the XDG autostart entry, written or removed at once when
// the box is clicked; OK and Cancel leave it) and the start state, which loads once per showing
// and is applied by OK.

#include "reader/options/OptionsPage.h"

namespace Ui {
class TOptionsPageStartup;
}
class QButtonGroup;

class TOptionsPageStartup : public TOptionsPage {
    Q_OBJECT
public:
    TOptionsPageStartup(TfrmMain *Main, QWidget *Parent);
    ~TOptionsPageStartup() override;

    // Once per showing: the start state, and the box from whether the autostart entry exists
    // (loading writes nothing).
    void PageShow(bool ShownBefore) override;
    // The start state chosen (none chosen: the stored one stays).
    void Apply() override;

protected:
    void changeEvent(QEvent *e) override;

private:
    void cbAutoRunClick(bool Checked);

    Ui::TOptionsPageStartup *ui;
    QButtonGroup *FStates = nullptr; // the start states, id = state
};
