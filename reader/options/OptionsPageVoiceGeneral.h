#pragma once
// Voices > General: the characters the voice leaves out and the pause between paragraphs.
// Loads at every activation (a change not yet applied is dropped by leaving the page and coming
// back); OK applies the pause when the track bar was moved and the characters when the field
// was edited since it was loaded.

#include "reader/options/OptionsPage.h"
#include "ui_OptionsPageVoiceGeneral.h"

class TsiLang;

class TOptionsPageVoiceGeneral : public TOptionsPage, public Ui::TOptionsPageVoiceGeneral {
    Q_OBJECT

public:
    static constexpr int ParDelayMax = 12; // the track bar's top (0) is the longest pause

    TOptionsPageVoiceGeneral(TfrmMain *Main, QWidget *Parent);

    void DialogShow() override;
    void PageShow(bool ShownBefore) override; // tabVoiceGeneralShow
    void Apply() override;                    // OK steps 2 (pause) and 3 (excluded characters)

    void tbParDelayChange();
    bool ParDelayChanged() const { return FParDelayChanged; }

    // The track bar position of a paragraph pause, and the pause of a position.
    static int ParDelayPosition(int IntervalMs);
    static int ParDelayInterval(int Position);

protected:
    void changeEvent(QEvent *e) override;

private:
    TsiLang *siLangRTSE1;
    bool FLoadingParDelay = false;
    bool FParDelayChanged = false;
};
