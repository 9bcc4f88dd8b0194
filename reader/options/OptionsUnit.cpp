#include "reader/options/OptionsUnit.h"

#include "reader/MainFormU.h"
#include "reader/ProgramFolder.h"
#include "reader/options/OptionsIcons.h"
#include "reader/options/OptionsPageAppearance.h"
#include "reader/options/OptionsPageBehavior.h"
#include "reader/options/OptionsPageDocument.h"
#include "reader/options/OptionsPageLanguages.h"
#include "reader/options/OptionsPagePictures.h"
#include "reader/options/OptionsPagePronunciations.h"
#include "reader/options/OptionsPageStartup.h"
#include "reader/options/OptionsPageVision.h"
#include "reader/options/OptionsPageVoiceGeneral.h"
#include "shell/DesktopService.h"
#include "ui/Application.h"
#include "ui/Guard.h"
#include "ui/KeyRouter.h"
#include "ui/Keys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QUrl>

namespace {

using TPageFactory = TOptionsPage *(*)(TfrmMain *Main, QWidget *Parent);

template <class TPage>
TOptionsPage *makePage(TfrmMain *Main, QWidget *Parent)
{
    return new TPage(Main, Parent);
}

// The tree in depth-first order: level, caption, small icon and its selected form, the page's
// name and the page (none: the page area stays empty).
struct TNodeDef {
    int Level;
    const char *Caption;
    int Icon;
    int SelectedIcon;
    const char *PageName;
    TPageFactory Page;
    int LoadsFirst; // the node whose page loads before this one's, or -1
};

const TNodeDef kNodes[TfrmOptions::NodeCount] = {
    {0, QT_TRANSLATE_NOOP("TfrmOptions", "Options"), 7, 7, nullptr, nullptr, -1},
    {0, QT_TRANSLATE_NOOP("TfrmOptions", "Voices"), 4, 4, nullptr, nullptr, -1},
    {1, QT_TRANSLATE_NOOP("TfrmOptions", "General"), 2, 5, "tabVoiceGeneral", makePage<TOptionsPageVoiceGeneral>, -1},
    {1, QT_TRANSLATE_NOOP("TfrmOptions", "Pronunciations"), 2, 5, "tabVoiceAddWords",
     makePage<TOptionsPagePronunciations>, -1},
    {1, QT_TRANSLATE_NOOP("TfrmOptions", "Pictures"), 2, 5, "tabVoicePictures", makePage<TOptionsPagePictures>, -1},
    {0, QT_TRANSLATE_NOOP("TfrmOptions", "Appearance"), 6, 6, nullptr, nullptr, -1},
    {1, QT_TRANSLATE_NOOP("TfrmOptions", "General"), 2, 5, "tabAppearanceGeneral", makePage<TOptionsPageAppearance>, -1},
    {1, QT_TRANSLATE_NOOP("TfrmOptions", "Behavior"), 2, 5, "tabAppearanceBehavior", makePage<TOptionsPageBehavior>, -1},
    // Appearance > General loads first: its display settings are what this page changes.
    {1, QT_TRANSLATE_NOOP("TfrmOptions", "Vision Impaired"), 2, 5, "tabAppearanceLowVision", makePage<TOptionsPageVision>, 6},
    {0, QT_TRANSLATE_NOOP("TfrmOptions", "Languages"), 0, 0, "tabLanguages", makePage<TOptionsPageLanguages>, -1},
    {0, QT_TRANSLATE_NOOP("TfrmOptions", "Startup"), 3, 3, nullptr, nullptr, -1},
    {1, QT_TRANSLATE_NOOP("TfrmOptions", "General"), 2, 5, "tabStartup", makePage<TOptionsPageStartup>, -1},
    {1, QT_TRANSLATE_NOOP("TfrmOptions", "Document"), 2, 5, "tabStartUpDocuments", makePage<TOptionsPageDocument>, -1},
};

// The order in which OK applies the pages: large buttons; paragraph pause and excluded
// characters; start state; home document; display settings; behaviour; voice names and
// pictures; pronunciations. The Languages page applies nothing. Large buttons apply on every
// OK once their page has loaded, in whichever showing that was (its check box keeps the
// user's choice across showings); the others only when shown during this showing.
struct TApplyStep {
    int Node;
    bool OnceLoaded;
};
const TApplyStep kApplyOrder[] = {{8, true}, {2, false}, {11, false}, {12, false}, {6, false}, {7, false}, {4, false}, {3, false}};

} // namespace

std::function<TOptionsPage *(int, TfrmMain *, QWidget *)> TfrmOptions::PageForTests;

TfrmOptions::TfrmOptions(TfrmMain *Main, QWidget *Parent) : QDialog(Parent), FMain(Main)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog sees every key first, for F1 whatever has the focus.
    TFormKeys *keys = TFormKeys::For(this);
    keys->SetKeyPreview(true);
    keys->OnKeyDown = [this](QObject *Sender, quint16 &Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
    connect(treOptions, &QTreeWidget::currentItemChanged, this,
            lq::guard([this](QTreeWidgetItem *Item, QTreeWidgetItem *Previous) { treOptionsChanging(Item, Previous); }));
    connect(treOptions, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *Item) {
        // No node folds away.
        const QSignalBlocker block(treOptions);
        Item->setExpanded(true);
    });
    lq::guarded([&] { FormCreate(); });
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TfrmOptions::FormCreate()
{
    setWindowTitle(tr("Options") + QStringLiteral(" - ") + Application().Title());
    // The nodes, each under the last node of the level above.
    QList<QTreeWidgetItem *> parents;
    for (int i = 0; i < NodeCount; ++i) {
        const TNodeDef &d = kNodes[i];
        parents.resize(d.Level);
        auto *item = d.Level == 0 ? new QTreeWidgetItem(treOptions) : new QTreeWidgetItem(parents.back());
        QIcon icon(LqOptions::Icon(d.Icon, 16));
        icon.addPixmap(LqOptions::Icon(d.SelectedIcon, 16), QIcon::Selected);
        item->setIcon(0, icon);
        if (i == 0)
            item->setFlags(Qt::ItemIsEnabled);
        FNodes[size_t(i)] = item;
        parents.append(item);
    }
    BindPagesToTree();
    LoadTreeCaptions();
    treOptions->expandAll();
    treOptions->scrollToItem(FNodes[0], QAbstractItemView::PositionAtTop);
    // Enter belongs to the controls of the pages, never to a button of the dialog.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    {
        const QSignalBlocker block(treOptions);
        treOptions->setCurrentItem(FNodes[2]);
    }
    BuildHeader(2);
}

void TfrmOptions::BindPagesToTree()
{
    for (int i = 0; i < NodeCount; ++i) {
        TOptionsPage *page = PageForTests ? PageForTests(i, FMain, pagOptions) : nullptr;
        if (!page && kNodes[i].Page)
            page = kNodes[i].Page(FMain, pagOptions);
        if (!page)
            continue;
        page->setObjectName(QLatin1String(kNodes[i].PageName));
        pagOptions->addWidget(page);
        FPages[size_t(i)] = page;
    }
}

void TfrmOptions::LoadTreeCaptions()
{
    for (int i = 0; i < NodeCount; ++i)
        FNodes[size_t(i)]->setText(0, tr(kNodes[i].Caption));
}

QTreeWidgetItem *TfrmOptions::Node(int Index) const
{
    return Index >= 0 && Index < NodeCount ? FNodes[size_t(Index)] : nullptr;
}

int TfrmOptions::NodeIndex(const QTreeWidgetItem *Item) const
{
    for (int i = 0; i < NodeCount; ++i)
        if (FNodes[size_t(i)] == Item)
            return i;
    return -1;
}

int TfrmOptions::SelectedNode() const
{
    return NodeIndex(treOptions->currentItem());
}

TOptionsPage *TfrmOptions::Page(int Index) const
{
    return Index >= 0 && Index < NodeCount ? FPages[size_t(Index)] : nullptr;
}

bool TfrmOptions::PageShown(int Index) const
{
    return Index >= 0 && Index < NodeCount && FShown[size_t(Index)];
}

void TfrmOptions::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Not when the window comes back from being minimized: only a new showing starts over.
    if (!e->spontaneous())
        lq::guarded([&] { FormShow(); });
}

void TfrmOptions::FormShow()
{
    FShown.fill(false);
    for (TOptionsPage *page : FPages)
        if (page)
            page->DialogShow();
    pagOptions->setCurrentWidget(tabNone);
    treOptionsChange(treOptions->currentItem());
    // The keyboard starts in the page tree.
    treOptions->setFocus();
    raise();
    activateWindow();
}

void TfrmOptions::treOptionsChanging(QTreeWidgetItem *Item, QTreeWidgetItem *Previous)
{
    // "Options" cannot be selected: the selection stays where it was.
    if (NodeIndex(Item) == 0) {
        const QSignalBlocker block(treOptions);
        treOptions->setCurrentItem(Previous);
        return;
    }
    treOptionsChange(Item);
}

void TfrmOptions::treOptionsChange(QTreeWidgetItem *Item)
{
    const int index = NodeIndex(Item);
    if (index < 0)
        return;
    if (kNodes[index].LoadsFirst >= 0)
        ShowPage(kNodes[index].LoadsFirst);
    ShowPage(index);
    pagOptions->setCurrentWidget(FPages[size_t(index)] ? static_cast<QWidget *>(FPages[size_t(index)]) : tabNone);
    BuildHeader(index);
}

// Loads a node's page for this showing (pages decide themselves whether a second visit loads
// again) and marks it shown once it has loaded.
void TfrmOptions::ShowPage(int Index)
{
    if (TOptionsPage *page = FPages[size_t(Index)])
        page->PageShow(FShown[size_t(Index)]);
    FShown[size_t(Index)] = true;
    FEverShown[size_t(Index)] = true;
}

void TfrmOptions::BuildHeader(int Index)
{
    QString path;
    int top = Index;
    for (QTreeWidgetItem *n = Node(Index); n; n = n->parent()) {
        path = path.isEmpty() ? n->text(0) : n->text(0) + QStringLiteral(" > ") + path;
        top = NodeIndex(n);
    }
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    if (top >= 0) {
        // A top-level node's picture is its own small icon's, drawn large.
        picture = LqOptions::Icon(kNodes[top].Icon, 32);
    }
    imgOptionHeader->setPixmap(picture);
    if (Index >= 0 && kNodes[Index].Level == 0)
        path += QStringLiteral("...");
    lblOptionHeader->setText(QStringLiteral("Options > ") + path);
}

void TfrmOptions::done(int Result)
{
    lq::guarded([&] { FormClose(Result); });
    QDialog::done(Result);
}

void TfrmOptions::FormClose(int Result)
{
    if (Result == QDialog::Accepted) {
        for (const TApplyStep &step : kApplyOrder) {
            TOptionsPage *page = FPages[size_t(step.Node)];
            if (page && (step.OnceLoaded ? FEverShown[size_t(step.Node)] : FShown[size_t(step.Node)]))
                page->Apply();
        }
    } else {
        for (const TApplyStep &step : kApplyOrder)
            if (TOptionsPage *page = FPages[size_t(step.Node)]; page && FShown[size_t(step.Node)])
                page->Discard();
    }
}

void TfrmOptions::FormKeyDown(QObject *, quint16 &Key, TShiftState)
{
    if (Key == VK_F1)
        lq::DesktopService().OpenUrl(
            QUrl::fromLocalFile(ProgramFolder().ProgramDir + QStringLiteral("Help/Loquaverse.html")));
}

void TfrmOptions::keyPressEvent(QKeyEvent *e)
{
    // Neither button is the dialog's default or cancel button: Enter and Escape close nothing by
    // themselves. A focused button answers Enter as it answers Space (none of them is a default
    // button, so Qt leaves Enter to the dialog).
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()); button && button->isEnabled()
                                                                       && button->isVisible()) {
            e->accept();
            button->click();
            return;
        }
    }
    if (!lq::SwallowDialogKeys(e))
        QDialog::keyPressEvent(e);
}

void TfrmOptions::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        lq::guarded([&] {
            retranslateUi(this);
            setWindowTitle(tr("Options") + QStringLiteral(" - ") + Application().Title());
            LoadTreeCaptions();
            BuildHeader(SelectedNode());
        });
    QDialog::changeEvent(e);
}
