// Links in the text, dropped text, the sample documents and the Help menu (contents, samples,
// the maker's web site, the about box).

#include "MainFormU.h"

#include "DesktopService.h"
#include "NewAbout.h"
#include "PlusMemoU.h"
#include "ProgramFolder.h"
#include "siLang.h"
#include "ui/Application.h"
#include "ui/Menus.h"

#include <QUrl>

namespace {

// The samples of the Help menu, by Tag: caption and file in the Help folder.
struct TSample {
    const char *Name;
    const char *Caption;
    const char *File;
};
const TSample kSamples[] = {
    {"mnuSamplesInstructions", QT_TRANSLATE_NOOP("TfrmMain", "Instructions"), "lqInstructions.txt"},
    {"mnuSamplesChallenge", QT_TRANSLATE_NOOP("TfrmMain", "Take the Loquaverse challenge"), "lqChallenge.txt"},
    {"mnuSamplesLongDocs", QT_TRANSLATE_NOOP("TfrmMain", "Read long documents"), "lqOration.txt"},
    {"mnuSamplesChildrenLearn", QT_TRANSLATE_NOOP("TfrmMain", "Children can learn..."), "lqChildren.txt"},
    {"mnuSamplesProofRead", QT_TRANSLATE_NOOP("TfrmMain", "Proofread documents"), "lqProofRead.txt"},
    {"mnuSamplesQuiz", QT_TRANSLATE_NOOP("TfrmMain", "Take a Quiz"), "lqQuiz.txt"},
    {"mnuSamplesReadBookFree", QT_TRANSLATE_NOOP("TfrmMain", "Read books for free"), "lqWarWorlds.txt"},
    {"mnuSamplesSmartLQP", QT_TRANSLATE_NOOP("TfrmMain", "How smart is Loquaverse"), "lqHowSmartIsLoquaverse.txt"},
};

// The shipped, read-only files beside the program.
QString HelpDir()
{
    return ProgramFolder().ProgramDir + QStringLiteral("Help/");
}

} // namespace

void TfrmMain::CreateMenusHelp()
{
    // Content1, the samples and the web site before the upgrade item; the about box last.
    int at = mnuHelpUpgrade && mnuHelpUpgrade->Parent() == mnuHelp ? mnuHelp->IndexOf(mnuHelpUpgrade) : mnuHelp->Count();
    auto insert = [&](const QString &name, const QString &caption, const QKeySequence &key = {},
                      TNotifyEvent onClick = {}) {
        auto *item = new TMenuItem;
        item->setObjectName(name);
        item->SetCaption(caption);
        item->SetShortCut(key);
        item->OnClick = std::move(onClick);
        mnuHelp->Insert(at++, item);
        return item;
    };
    Content1 = insert(QStringLiteral("Content1"), tr("&Contents"), QKeySequence(Qt::Key_F1),
                      lq::handler(this, &TfrmMain::Content1Click));
    insert(QStringLiteral("N13"), QStringLiteral("-"));
    mnuHelpSamples = insert(QStringLiteral("mnuHelpSamples"), tr("Samples"));
    for (int tag = 0; tag < int(std::size(kSamples)); ++tag) {
        TMenuItem *item = mnuHelpSamples->Add(QLatin1String(kSamples[tag].Name), tr(kSamples[tag].Caption), {},
                                              lq::handler(this, &TfrmMain::mnuSamplesClick));
        item->setProperty("Tag", tag);
    }
    insert(QStringLiteral("N7"), QStringLiteral("-"));
    if (mnuHelpUpgrade)
        mnuHelpUpgrade->OnClick = lq::handler(this, &TfrmMain::mnuHelpUpgradeClick);
    at = mnuHelp->Count();
    insert(QStringLiteral("N14"), QStringLiteral("-"));
    Loquaversecom1 = insert(QStringLiteral("Loquaversecom1"), LqShell::MakerSiteName(), {},
                            lq::handler(this, &TfrmMain::Loquaversecom1Click));
    insert(QStringLiteral("N15"), QStringLiteral("-"));
    About1 = insert(QStringLiteral("About1"), tr("&About Loquaverse..."), {}, lq::handler(this, &TfrmMain::About1Click));
}

QString TfrmMain::SampleFileName(int Tag) const
{
    if (Tag < 0 || Tag >= int(std::size(kSamples)))
        return QString();
    return HelpDir() + QLatin1String(kSamples[Tag].File);
}

void TfrmMain::mnuSamplesClick(QObject *Sender)
{
    const QString file = SampleFileName(Sender ? Sender->property("Tag").toInt() : -1);
    if (file.isEmpty())
        return;
    if (FSpeaking)
        btnResetClick(Sender);
    // A modified untitled text would be lost: the save question first.
    if (FCurrentFile.isEmpty()) {
        bool CanClose = true;
        FormCloseQuery(this, CanClose);
        if (!CanClose)
            return;
    }
    SetDocument(file, true);
    // Read from the sample's start, wherever loading left the caret.
    PlusMemo1->SetSelStart(0);
    sbtnVCRPlay->SetDown(true);
    btnPlayClick(sbtnVCRPlay);
}

void TfrmMain::Content1Click(QObject *)
{
    lq::DesktopService().OpenUrl(QUrl::fromLocalFile(HelpDir() + QStringLiteral("Loquaverse.html")));
}

void TfrmMain::Loquaversecom1Click(QObject *)
{
    lq::DesktopService().OpenUrl(QUrl(LqShell::MakerSiteAddress()));
}

void TfrmMain::mnuHelpUpgradeClick(QObject *)
{
    lq::DesktopService().OpenUrl(QUrl(LqShell::MakerSiteAddress()));
}

void TfrmMain::About1Click(QObject *)
{
    TfrmAbout about(this);
    about.setObjectName(QStringLiteral("frmAbout"));
    QString caption = tr("About");
    if (siLang1) {
        siLang1->AddStrings({{"About", QT_TRANSLATE_NOOP("TfrmMain", "About")}});
        caption = siLang1->GetText(QStringLiteral("About"));
    }
    about.setWindowTitle(caption + QStringLiteral(" -") + Application().Title());
    about.lblVersion->setText(Application().Title() + u' ' + FVersion);
    about.exec();
}
