#pragma once
// A status bar of panels that each show an icon from the bar's image list and a plain text,
// with a per-panel width, hint, context menu and click event.

#include <QFrame>
#include <QList>
#include <QPixmap>
#include <functional>

class QLabel;
class QMenu;
class QHBoxLayout;

// A list of same-sized pictures addressed by index.
class TImageList {
public:
    QList<QPixmap> Images;
    int Count() const { return int(Images.size()); }
    QPixmap Image(int Index) const { return Index >= 0 && Index < Images.size() ? Images[Index] : QPixmap(); }
};

class TStatusPanel : public QFrame {
    Q_OBJECT
public:
    explicit TStatusPanel(QWidget *Parent);
    QString Text() const { return FText; }
    void SetText(const QString &Text);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Index);
    void SetWidth(int Width);
    void SetHint(const QString &Hint) { setToolTip(Hint); }
    QMenu *PopupMenu = nullptr;
    std::function<void()> OnClick;
    const TImageList *Images = nullptr;
    bool Stretch = false;

protected:
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    QString FText;
    int FImageIndex = -1;
    QLabel *FIcon;
    QLabel *FLabel;
};

class TStatusBarPro : public QFrame {
    Q_OBJECT
public:
    explicit TStatusBarPro(QWidget *Parent = nullptr);
    // Creates the panels; the last one takes the room that is left.
    void SetPanelCount(int Count);
    int PanelCount() const { return int(FPanels.size()); }
    TStatusPanel *Panels(int Index) const { return FPanels.value(Index); }
    void SetImages(const TImageList *Images);

private:
    QList<TStatusPanel *> FPanels;
    QHBoxLayout *FLayout;
    const TImageList *FImages = nullptr;
};
