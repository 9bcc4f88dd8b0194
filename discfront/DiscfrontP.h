#pragma once
// The disc browser's main window: an HTML view of the disc's start page, a two-panel status bar
// and a context menu. Link clicks and hover, META tags, includes and META refresh are handled in
// DiscfrontLinks.cpp, DiscfrontMeta.cpp and DiscfrontIncludes.cpp.

#include "discfront/HTMLPars.h"
#include "discfront/OuterSize.h"
#include "html/StatusBarPro.h"
#include "ui/Menus.h"
#include "ui_DiscfrontP.h"

#include <QByteArray>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

enum class TBorderStyle { bsNone,
                          bsSingle,
                          bsSizeable,
                          bsToolWindow,
                          bsSizeToolWin };

class TfrmMain : public QWidget, public Ui::TfrmMain {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *Parent = nullptr);
    ~TfrmMain() override;

    // The context menu of the view and of status panel 0. Its items keep their shortcuts when
    // hidden (the shortcut router finds them by key).
    TPopupMenu *PopupMenu1 = nullptr;
    TMenuItem *popBack = nullptr;
    TMenuItem *popForward = nullptr;
    TMenuItem *popCopy = nullptr;
    TMenuItem *popSelectall = nullptr;
    TMenuItem *popRefresh = nullptr;
    TMenuItem *N1 = nullptr;
    TMenuItem *popFile = nullptr; // submenu "&File"
    TMenuItem *Open1 = nullptr;
    TMenuItem *Exit1 = nullptr;
    TMenuItem *popFileInfo = nullptr; // submenu "File &Location"
    TMenuItem *popFileName = nullptr;
    TMenuItem *popPrint = nullptr;
    TMenuItem *popEditwithHomeSite = nullptr;
    TMenuItem *popViewsource = nullptr;
    TMenuItem *popAboutDiscfront1 = nullptr;
    TImageList ImageList1;
    QTimer *MetaTimer = nullptr;

    // State of the window (fixed at start-up or kept in step with the view).
    std::unique_ptr<QByteArray> IncludeStream;
    QString RefreshFileName;
    QString CurrentFileName;
    std::unique_ptr<THTMLParser> Parser;
    QString ExeFolder;
    QString DriveRoot;
    bool IsCD = false;
    bool IntroSoundPending = true;
    QString DisplayName;
    QString RefreshRequester; // the page shown when the pending refresh was armed

    // Handlers.
    void FormCreate();
    void FormActivate();
    static bool IsCDDrive(const QString &Root);
    void ViewerProcessing(QObject *Sender, bool ProcessingOn);
    void popBackClick(QObject *Sender);
    void popCopyClick();
    void popSelectallClick();
    void popRefreshClick();
    void Open1Click();
    void Exit1Click();
    void PopupMenu1Change();
    void popPrintClick();
    void popEditwithHomeSiteClick();
    void popViewsourceClick();
    void popAboutDiscfront1Click();
    void StatusBarPro1Panels1Click();
    void PopupMenu1Popup();

    void ViewerHotSpotClick(QObject *Sender, const QString &SRC, bool &Handled);
    void ViewerHotSpotCovered(QObject *Sender, const QString &SRC);
    void ViewerMeta(QObject *Sender, const QString &HttpEq, const QString &Name, const QString &Content);
    void ParseFile();
    void ViewerInclude(QObject *Sender, const QString &Command, const QStringList &Params,
                       const char *&Buffer, int &BuffSize);
    void ViewerMetaRefresh(QObject *Sender, int Delay, const QString &URL);
    void MetaTimerTimer();

    // Window style and outer size.
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Style);
    void SetOuterSize(int Width, int Height);

    // The outer size asked for and not yet reached, else the one the window has.
    QSize OuterSize() const;

protected:
    bool event(QEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    TBorderStyle FBorderStyle = TBorderStyle::bsToolWindow;
    // The flags the border style last asked for: Qt adds hints of its own to what it keeps, so
    // the window's flags never equal them.
    Qt::WindowFlags FStyleFlags;
    TOuterSize *FOuterSize = nullptr;
    QByteArray FIncludeTextBuffer; // the last date or time text handed to the view
    bool FTagPassDone = false;     // the page being loaded has had its META tags applied
    void SetCaption(const QString &Caption) { setWindowTitle(Caption); }
};

// The three forms of the program, created by the main block in this order.
class TfrmShowSource;
class TfrmAbout;
extern TfrmMain *frmMain;
extern TfrmShowSource *frmShowSource;
extern TfrmAbout *frmAbout;

// The maker's web-site name and address.
QString MakerSiteName();
QString MakerSiteAddress();
// The link-kind icons of the status bar (indexes 0 to 17).
TImageList MakeLinkIcons();
