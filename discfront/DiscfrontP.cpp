/*
 * The disc browser's main window. The constructor builds the form, sets the view's defaults,
 * routes each view event to a member handler, and fills the status bar and the context menu;
 * FormCreate then loads the start page. Menu, panel and activation handlers run inside
 * lq::guarded, so a failure reaches the error box and the window goes on. Each page load clears
 * FTagPassDone in ViewerProcessing, so ParseFile runs once per load and applies the page's META
 * style and size. Style changes go through SetBorderStyle, and outer size changes go through the
 * TOuterSize helper.
 */
#include "discfront/DiscfrontP.h"
#include "discfront/DiscServices.h"
#include "discfront/ShowSourceP.h"
#include "discfront/frmAboutP.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QScreen>
#include <QStorageInfo>
#include <QWindow>
#include "text/LqIniFile.h"
#include "ui/Application.h"
#include "ui/MessageService.h"

// Set by main for the life of its event loop and cleared after it. popViewsourceClick and
// popAboutDiscfront1Click check them for null, and closeEvent compares this window with frmMain.
TfrmMain *frmMain = nullptr;
TfrmShowSource *frmShowSource = nullptr;
TfrmAbout *frmAbout = nullptr;

// Becomes DisplayName in FormCreate: the text and hint of status panel 1 and the application's
// title.
QString MakerSiteName()
{
    return QStringLiteral("www.loquaverse.example");
}

QString MakerSiteAddress()
{
    return QStringLiteral("https://www.loquaverse.example/");
}

// FOuterSize is made before the first SetBorderStyle, because SetBorderStyle calls
// FOuterSize->Restyle whenever the flags change.
TfrmMain::TfrmMain(QWidget *Parent)
    : QWidget(Parent)
{
    setupUi(this);
    FOuterSize = new TOuterSize(this);
    SetBorderStyle(TBorderStyle::bsToolWindow);
    // The 523x394 window is centred on the primary screen's available area; with no screen it
    // stays where it was placed.
    resize(523, 394);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Viewer->DefBackground = Qt::white;
    Viewer->HistoryMaxCount = 6;
    Viewer->DefFontName = QStringLiteral("Arial");
    Viewer->DefPreFontName = QStringLiteral("Courier New");
    Viewer->DefFontSize = 10;
    Viewer->DefFontColor = Qt::black;
    Viewer->DefOverLinkColor = Qt::red;
    Viewer->NoSelect = false;
    Viewer->ApplySettings();
    Viewer->OnHotSpotClick = [this](QObject *s, const QString &src, bool &handled) { ViewerHotSpotClick(s, src, handled); };
    Viewer->OnHotSpotCovered = [this](QObject *s, const QString &src) { ViewerHotSpotCovered(s, src); };
    Viewer->OnProcessing = [this](QObject *s, bool on) { ViewerProcessing(s, on); };
    Viewer->OnInclude = [this](QObject *s, const QString &c, const QStringList &p, const char *&b, int &n) {
        ViewerInclude(s, c, p, b, n);
    };
    Viewer->OnMeta = [this](QObject *s, const QString &h, const QString &n, const QString &c) { ViewerMeta(s, h, n, c); };
    Viewer->OnMetaRefresh = [this](QObject *s, int d, const QString &u) { ViewerMetaRefresh(s, d, u); };
    // The argument is ignored: the error reported is whatever std::current_exception gives at the
    // moment of the call.
    Viewer->OnError = [](const std::exception &) { lq::reportException(std::current_exception()); };

    // The status bar keeps the list's address, so the list must stay a member of the window.
    ImageList1 = MakeLinkIcons();
    StatusBarPro1->SetPanelCount(2);
    StatusBarPro1->SetImages(&ImageList1);
    StatusBarPro1->Panels(0)->SetWidth(170);
    StatusBarPro1->Panels(0)->SetImageIndex(0);
    StatusBarPro1->Panels(1)->SetWidth(50);
    // Panel 1 shows the maker's name, and a click on it opens the about box.
    StatusBarPro1->Panels(1)->OnClick = [this] { lq::guarded([&] { StatusBarPro1Panels1Click(); }); };

    // The context menu. Every handler runs guarded; the view's own failures reach the error box.
    auto on = [this](void (TfrmMain::*handler)()) -> TNotifyEvent {
        // Wraps a handler that takes no arguments into a TNotifyEvent; the sender is dropped.
        return [this, handler](QObject *) { lq::guarded([&] { (this->*handler)(); }); };
    };
    // Shared by Back and Forward. popBackClick tells them apart by Sender, and Back raises the
    // history index, just as the "back" link verb does.
    const TNotifyEvent back = [this](QObject *Sender) { lq::guarded([&] { popBackClick(Sender); }); };
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    TMenuItem *items = PopupMenu1->Items();
    popBack = items->Add(QStringLiteral("popBack"), tr("&Back"), {}, back);
    popForward = items->Add(QStringLiteral("popForward"), tr("&Forward"), {}, back);
    popCopy = items->Add(QStringLiteral("popCopy"), tr("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")), on(&TfrmMain::popCopyClick));
    popSelectall = items->Add(QStringLiteral("popSelectall"), tr("Select &all"), QKeySequence(QStringLiteral("Ctrl+A")),
                              on(&TfrmMain::popSelectallClick));
    popRefresh = items->Add(QStringLiteral("popRefresh"), tr("&Refresh"), QKeySequence(Qt::Key_F5), on(&TfrmMain::popRefreshClick));
    N1 = items->AddSeparator(QStringLiteral("N1"));
    popFile = items->Add(QStringLiteral("popFile"), tr("&File"));
    Open1 = popFile->Add(QStringLiteral("Open1"), tr("&Open"), QKeySequence(QStringLiteral("Ctrl+O")), on(&TfrmMain::Open1Click));
    Exit1 = popFile->Add(QStringLiteral("Exit1"), tr("E&xit"), {}, on(&TfrmMain::Exit1Click));
    popFileInfo = popFile->Add(QStringLiteral("popFileInfo"), tr("File &Location"));
    popFileName = popFileInfo->Add(QStringLiteral("popFileName"), QStringLiteral("FileName"));
    // Its caption is the full path of the page, written by PopupMenu1Change.
    popFileName->SetChecked(true);
    // The submenu shows the page's full path each time it opens.
    popFileInfo->OnClick = on(&TfrmMain::PopupMenu1Change);
    popPrint = items->Add(QStringLiteral("popPrint"), tr("&Print"), {}, on(&TfrmMain::popPrintClick));
    popEditwithHomeSite = items->Add(QStringLiteral("popEditwithHomeSite"), tr("&Edit with HomeSite"),
                                     QKeySequence(QStringLiteral("Ctrl+E")), on(&TfrmMain::popEditwithHomeSiteClick));
    popEditwithHomeSite->SetVisible(false);
    popViewsource = items->Add(QStringLiteral("popViewsource"), tr("&View/Edit source"), QKeySequence(QStringLiteral("Ctrl+U")),
                               on(&TfrmMain::popViewsourceClick));
    popAboutDiscfront1 = items->Add(QStringLiteral("popAboutDiscfront1"), tr("About..."), {}, on(&TfrmMain::popAboutDiscfront1Click));
    // On each opening, PopupMenu1Popup first trims the menu for a CD, and then PopupMenu1Change
    // writes the current path.
    PopupMenu1->OnPopup = [this](QObject *) {
        lq::guarded([&] {
            PopupMenu1Popup();
            PopupMenu1Change();
        });
    };
    PopupMenu1->OnChange = [this](QObject *, TMenuItem *, bool) { lq::guarded([&] { PopupMenu1Change(); }); };
    PopupMenu1->AttachTo(Viewer);
    // Panel 0 uses the same menu as the view.
    StatusBarPro1->Panels(0)->PopupMenu = PopupMenu1->QtMenu();

    MetaTimer = new QTimer(this);
    // The timer repeats, but MetaTimerTimer stops it at its first timeout, so each refresh fires
    // once.
    MetaTimer->setSingleShot(false);
    lq::connect(MetaTimer, &QTimer::timeout, this, &TfrmMain::MetaTimerTimer);

    // A failure here ends the creation handler; the window is still created and shown.
    lq::guarded([&] { FormCreate(); });
}

TfrmMain::~TfrmMain() = default;

// IntroSoundPending lets only the first page that names an intro sound play it, because ParseFile
// clears the flag. DriveRoot is the root of the volume that holds the program, with a trailing
// slash. For example, a program in /media/cdrom/bin gives ExeFolder "/media/cdrom/bin/" and
// DriveRoot "/media/cdrom/".
void TfrmMain::FormCreate()
{
    DisplayName = MakerSiteName();
    IntroSoundPending = true;
    StatusBarPro1->Panels(1)->SetText(QLatin1Char(' ') + DisplayName);
    StatusBarPro1->Panels(1)->SetHint(QStringLiteral("Created with ") + DisplayName);
    ExeFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    DriveRoot = QStorageInfo(ExeFolder).rootPath();
    if (!DriveRoot.endsWith(QLatin1Char('/')))
        DriveRoot += QLatin1Char('/');

    const QStringList args = QCoreApplication::arguments();
    // A non-empty first argument names the page. Otherwise index.html in the current folder is
    // loaded, and index.htm only when index.html is missing and index.htm exists.
    if (args.size() > 1 && !args[1].isEmpty()) {
        CurrentFileName = args[1];
    } else {
        CurrentFileName = QStringLiteral("index.html");
        if (!QFileInfo::exists(CurrentFileName) && QFileInfo::exists(QStringLiteral("index.htm")))
            CurrentFileName = QStringLiteral("index.htm");
    }
    IsCD = IsCDDrive(DriveRoot);
    Viewer->LoadFromFile(CurrentFileName);
    SetCaption(QLatin1Char(' ') + Viewer->DocumentTitle());
    Application().SetTitle(DisplayName);
}

void TfrmMain::FormActivate()
{
    Viewer->setFocus();
}

// Only iso9660 and udf give true. The other kinds are sorted into their own groups but all give
// false, and so does an invalid volume, whose kind stays empty.
bool TfrmMain::IsCDDrive(const QString &Root)
{
    const QStorageInfo info(Root);
    const QByteArray fs = info.fileSystemType().toLower();
    QString kind;
    if (fs == "iso9660" || fs == "udf")
        kind = QStringLiteral("CD-ROM");
    else if (fs == "tmpfs" || fs == "ramfs")
        kind = QStringLiteral("RAM disk");
    else if (fs == "nfs" || fs == "nfs4" || fs == "cifs" || fs == "smb3" || fs.startsWith("fuse.sshfs"))
        kind = QStringLiteral("Network");
    else if (info.isValid())
        kind = QStringLiteral("Fixed");
    return kind == QLatin1String("CD-ROM");
}

// The start of a load clears FTagPassDone, so that the first META event of the load runs
// ParseFile.
void TfrmMain::ViewerProcessing(QObject *, bool ProcessingOn)
{
    if (ProcessingOn)
        FTagPassDone = false;
    // Before any page has been shown (a missing start page) the form's caption stays.
    if (Viewer->CurrentFile().isEmpty())
        return;
    CurrentFileName = Viewer->CurrentFile();
    SetCaption(QLatin1Char(' ') + Viewer->DocumentTitle());
}

// CurrentFileName is set before ParseFile, which reads the page from it. ParseFile may throw, and
// the guarded menu handler reports the failure.
void TfrmMain::popBackClick(QObject *Sender)
{
    if (Sender == popBack)
        Viewer->SetHistoryIndex(Viewer->HistoryIndex() + 1);
    else
        Viewer->SetHistoryIndex(Viewer->HistoryIndex() - 1);
    SetCaption(Viewer->DocumentTitle());
    CurrentFileName = Viewer->CurrentFile();
    ParseFile();
}

void TfrmMain::popCopyClick()
{
    Viewer->CopyToClipboard();
}

void TfrmMain::popSelectallClick()
{
    Viewer->SelectAll();
}

void TfrmMain::popRefreshClick()
{
    Viewer->SetImageCacheCount(0);
    Viewer->Reload();
}

void TfrmMain::Open1Click()
{
    // The dialog starts in the current page's folder, or with no folder when no page is shown.
    QString folder;
    if (!Viewer->CurrentFile().isEmpty())
        folder = QFileInfo(Viewer->CurrentFile()).absolutePath();
    const QString chosen = DiscServices().Dialogs->OpenFile(
        this, folder, QStringLiteral("html files (*.htm *.html);;all files (*)"), QStringLiteral("htm"));
    if (chosen.isEmpty())
        return;
    CurrentFileName = chosen;
    Viewer->LoadFromFile(CurrentFileName);
    SetCaption(Viewer->DocumentTitle());
    repaint();
}

void TfrmMain::Exit1Click()
{
    close();
}

void TfrmMain::PopupMenu1Change()
{
    popFileName->SetCaption(Viewer->CurrentFile());
}

// The range starts as 1 to 9999. Without a chosen range the whole document prints as pages 1 to
// 9999.
void TfrmMain::popPrintClick()
{
    QPrinter printer;
    bool range = false;
    int from = 1, to = 9999;
    if (!DiscServices().Dialogs->Print(this, printer, range, from, to))
        return;
    if (range)
        Viewer->Print(from, to, printer);
    else
        Viewer->Print(1, 9999, printer);
}

// Reads HSPath from the HomeSite section of Discfront.ini beside the program. It shows the ini
// path and then the program path in message boxes before starting the program with the current
// page as its only argument.
void TfrmMain::popEditwithHomeSiteClick()
{
    const QString iniName = ExeFolder + QStringLiteral("Discfront.ini");
    lq::ShowMessage(QFileInfo(iniName).absoluteFilePath(), this);
    const QString program = TLqIniFile(iniName).ReadString(QStringLiteral("HomeSite"), QStringLiteral("HSPath"), QString());
    lq::ShowMessage(program, this);
    if (program.isEmpty())
        return; // nothing to start; nothing further is reported
    DiscServices().Launcher->StartProgram(program, {Viewer->CurrentFile()});
}

// The window is brought to the front even when it was already shown.
void TfrmMain::popViewsourceClick()
{
    if (!frmShowSource)
        return;
    frmShowSource->LoadPage(CurrentFileName);
    frmShowSource->show();
    frmShowSource->raise();
    frmShowSource->activateWindow();
}

void TfrmMain::popAboutDiscfront1Click()
{
    if (frmAbout)
        frmAbout->ShowModal();
}

void TfrmMain::StatusBarPro1Panels1Click()
{
    popAboutDiscfront1Click();
}

// On a CD the edit item and the File submenu are hidden and the source item only says View.
// Nothing here restores them, and IsCD is set once in FormCreate.
void TfrmMain::PopupMenu1Popup()
{
    if (IsCD) {
        popEditwithHomeSite->SetVisible(false);
        popViewsource->SetCaption(tr("&View source"));
        popFile->SetVisible(false);
    }
}

// Activation gives the view the focus, and the event still goes on to QWidget.
bool TfrmMain::event(QEvent *Event)
{
    if (Event->type() == QEvent::WindowActivate)
        lq::guarded([&] { FormActivate(); });
    return QWidget::event(Event);
}

// The pending META refresh is stopped, so it cannot load a page after closing. main turns off
// quitting on the last window closed, so the quit is posted here, and only for frmMain.
void TfrmMain::closeEvent(QCloseEvent *Event)
{
    // The main window ends the program: the other two windows go with it.
    MetaTimer->stop();
    QWidget::closeEvent(Event);
    if (Event->isAccepted() && this == frmMain)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

// The tool window styles get a title and a close button, while Single and Sizeable also get
// minimise and maximise buttons. Fixed styles freeze the current size; the others allow from 80x60
// up.
void TfrmMain::SetBorderStyle(TBorderStyle Style)
{
    Qt::WindowFlags flags = Qt::Window;
    switch (Style) {
    case TBorderStyle::bsNone:
        flags |= Qt::FramelessWindowHint;
        break;
    case TBorderStyle::bsToolWindow:
    case TBorderStyle::bsSizeToolWin:
        // With the system menu hint that Qt adds to a title: the flags are also given to the
        // shown window as they stand.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    case TBorderStyle::bsSingle:
    case TBorderStyle::bsSizeable:
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
        break;
    }
    const bool fixed = Style == TBorderStyle::bsToolWindow || Style == TBorderStyle::bsSingle;
    if (fixed) {
        setFixedSize(size());
    } else {
        setMinimumSize(80, 60);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    FBorderStyle = Style;
    // The window is touched only when the flags change. ParseFile sets bsSizeToolWin or the page's
    // style on every load, so two pages with the same style leave the window alone, apart from the
    // size limits above.
    if (FStyleFlags != flags) {
        FStyleFlags = flags;
        FOuterSize->Restyle();
        QWindow *handle = windowHandle();
        if (handle && testAttribute(Qt::WA_WState_Created)) {
            // The native window stays as it is, mapped, and only its decorations change: the
            // window manager frames it anew in place. (Setting the widget's flags would unmap
            // it and map it again; the window manager then unmanages it and manages it anew,
            // and Qt, reading the window's place while that goes on, takes a passing place of
            // the new frame for the window's own and sends the window there.)
            overrideWindowFlags(flags);
            handle->setFlags(flags);
            // Restyled runs after the new decorations are set, while Restyle ran before.
            FOuterSize->Restyled();
        } else {
            // Before a native window exists, the flags only have to be stored for its creation.
            setWindowFlags(flags);
        }
    }
}

void TfrmMain::SetOuterSize(int Width, int Height)
{
    FOuterSize->Set(QSize(Width, Height));
}

// ParseFile reads this to keep the axis that a page's META width or height leaves unset.
QSize TfrmMain::OuterSize() const
{
    return FOuterSize->Current();
}
