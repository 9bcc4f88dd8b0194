#pragma once
// Voices > Pictures: the installed voices of every language, each with its name and face, which
// the user may change. Loads once per showing, keeping one record per listed voice; OK saves the
// changed records, any other close gives each voice back the picture it had when the page loaded.
// Either way the records and the list entries go together.

#include "reader/options/OptionsPage.h"
#include "ui_OptionsPagePictures.h"

#include <QString>
#include <memory>
#include <vector>

class TLQNPVoice;
class TsiLang;

// A listed voice as the page edits it. Saving is an explicit call, never a destructor's work.
class TVoiceSaveObject {
public:
    explicit TVoiceSaveObject(TLQNPVoice *Voice);
    // When Modified: the voice takes the name, the record the voice's picture file name, the main
    // window's face follows when it is the current voice, and the voice writes itself into the
    // language file (raising EIniFileError when that fails; the voice then stays changed).
    void SaveChanges(TfrmMain *Main);

    bool Modified = false;
    QString Name;
    QString PictureFile; // given back to the voice on Cancel
    TLQNPVoice *Voice;   // not owned
};

class TOptionsPagePictures : public TOptionsPage, public Ui::TOptionsPagePictures {
    Q_OBJECT

public:
    TOptionsPagePictures(TfrmMain *Main, QWidget *Parent);
    ~TOptionsPagePictures() override;

    void PageShow(bool ShownBefore) override; // tabVoicePicturesShow
    void Apply() override;                    // OK step 8
    void Discard() override;                  // Cancel

    void lbVoicesClick();
    void edFaceNameChange();
    void btnBrowseFaceClick();

    // The record of list entry Row (nullptr outside the list).
    TVoiceSaveObject *Record(int Row) const;
    int RecordCount() const { return int(FRecords.size()); }

protected:
    void changeEvent(QEvent *e) override;

private:
    void ClearList();
    TsiLang *siLangRTSE1;
    std::vector<std::unique_ptr<TVoiceSaveObject>> FRecords; // by list entry
};
