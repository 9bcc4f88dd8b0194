#include "reader/ReaderServices.h"

#include "clipboard/ClipboardWatcher.h"
#include "language/LQNPLang.h"
#include "text/RegularFile.h"
#include "text/TextCodec8.h"
#include "ui/Application.h"
#include "ui/Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

namespace {

// The preview pane shows the start of a file only: enough to recognise it, quick for any size.
constexpr qint64 kPreviewBytes = 64 * 1024;

// The first lines of a file as the preview pane shows them (a zero byte ends the text).
QString PreviewOf(const QString &fileName)
{
    QFile f(fileName);
    if (!LqText::OpenRegularFile(f))
        return QString();
    QByteArray bytes = f.read(kPreviewBytes);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        bytes.truncate(nul);
    } else if (bytes.size() == kPreviewBytes) {
        // Do not let a character cut at the end turn the whole preview into the 8-bit code page.
        qsizetype cut = bytes.size();
        while (cut > 0 && cut > bytes.size() - 4 && (uchar(bytes.at(cut - 1)) & 0xC0) == 0x80)
            --cut;
        if (cut > 0 && (uchar(bytes.at(cut - 1)) & 0x80))
            bytes.truncate(cut - 1);
    }
    return LqText::SplitLines(LqText::Decode8Bit(bytes)).join(u'\n');
}

// A document dialog with room for its files and whole file types: a comfortable size on the
// screen, the file-type list as wide as its longest entry.
void FitDocumentDialog(QFileDialog &dlg, QWidget *parent)
{
    if (auto *types = dlg.findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
        types->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QSize want = dlg.sizeHint().expandedTo(QSize(960, 560));
    if (QScreen *screen = (parent ? parent : &dlg)->screen())
        want = want.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dlg.resize(want);
}

// The open dialog with a preview pane beside the file list.
class TOpenPreviewDialog : public QFileDialog {
public:
    TOpenPreviewDialog(QWidget *parent, const QString &dir, const QString &filter)
        : QFileDialog(parent, QString(), dir, filter)
    {
        setOption(QFileDialog::DontUseNativeDialog, true);
        setFileMode(QFileDialog::ExistingFile);
        setAcceptMode(QFileDialog::AcceptOpen);
        Preview = new QPlainTextEdit(this);
        Preview->setObjectName(QStringLiteral("PreviewText"));
        Preview->setReadOnly(true);
        Preview->setLineWrapMode(QPlainTextEdit::WidgetWidth); // word wrap and scale
        Preview->setMinimumWidth(220);
        if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
            const int column = grid->columnCount();
            grid->addWidget(Preview, 0, column, grid->rowCount(), 1);
            // The file list keeps most of the width.
            grid->setColumnStretch(1, 3);
            grid->setColumnStretch(column, 2);
        }
        connect(this, &QFileDialog::currentChanged, this, [this](const QString &path) {
            lq::guarded([&] {
                FSelected = path;
                if (OnPreview)
                    OnPreview(this, QFileInfo(path).suffix());
            });
        });
    }
    QString SelectedFile() const { return FSelected; }
    std::function<void(QObject *Sender, const QString &Ext)> OnPreview;
    QPlainTextEdit *Preview = nullptr;

private:
    QString FSelected;
};

// The save dialog of Save As, the same as the open dialog but for the preview.
QString RunDocumentSaveDialog(QWidget *parent, const QString &start, const QString &filter)
{
    QFileDialog dlg(parent, QString(), start, filter);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // The caller asks before a file is replaced, about the name it will really write.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    FitDocumentDialog(dlg, parent);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

QString RunOpenDialog(QWidget *parent, const QString &dir, const QString &filter)
{
    TOpenPreviewDialog dlg(parent, dir, filter);
    dlg.setObjectName(QStringLiteral("PBOpenPreviewDialog1"));
    FitDocumentDialog(dlg, parent);
    dlg.OnPreview = [](QObject *Sender, const QString &) {
        if (auto *d = dynamic_cast<TOpenPreviewDialog *>(Sender))
            d->Preview->setPlainText(PreviewOf(d->SelectedFile()));
    };
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

std::optional<QFont> RunFontDialog(QWidget *parent, const QFont &start)
{
    QFontDialog dlg(start, parent);
    dlg.setOption(QFontDialog::DontUseNativeDialog, true);
    // No effects (underline, strike-out): the reader's text does not keep them.
    for (QGroupBox *group : dlg.findChildren<QGroupBox *>())
        if (!group->findChildren<QCheckBox *>().isEmpty())
            group->hide();
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.selectedFont();
}

QString RunImportDialog(QWidget *parent, const QString &filter)
{
    QFileDialog dlg(parent, QString(), QString(), filter);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    FitDocumentDialog(dlg, parent);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

// The face-picture dialog, with the picture under the cursor shown beside the file list.
QString RunPictureDialog(QWidget *parent, const QString &dir, const QString &caption, const QString &filter)
{
    QFileDialog dlg(parent, caption, dir, filter);
    dlg.setObjectName(QStringLiteral("PictureDialog"));
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    auto *preview = new QLabel(&dlg);
    preview->setObjectName(QStringLiteral("PicturePreview"));
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    preview->setMinimumSize(160, 160);
    if (auto *grid = qobject_cast<QGridLayout *>(dlg.layout()))
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&dlg, &QFileDialog::currentChanged, preview, [preview](const QString &path) {
        lq::guarded([&] {
            const QFileInfo info(path);
            const QImage picture = info.isFile() ? LoadPictureFile(path) : QImage();
            if (picture.isNull()) {
                preview->clear();
                return;
            }
            const QSize box = preview->contentsRect().size();
            preview->setPixmap(QPixmap::fromImage(picture.size().boundedTo(box) == picture.size()
                                                      ? picture
                                                      : picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        });
    });
    FitDocumentDialog(dlg, parent);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

void RunPrintPreview(QWidget *parent, QPrinter &printer, const std::function<void(QPrinter *)> &paint)
{
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter *p) { lq::guarded([&] { paint(p); }); });
    preview.exec();
}

} // namespace

TReaderServices DesktopReaderServices()
{
    TReaderServices s;
    s.OpenDialog = RunOpenDialog;
    s.SaveDialog = RunDocumentSaveDialog;
    s.ImportDialog = RunImportDialog;
    s.PictureDialog = RunPictureDialog;
    s.PrintPreview = RunPrintPreview;
    s.Clipboard = [](QObject *Owner) -> TClipboardWatcher * { return new TQtClipboardWatcher(Owner); };
    s.CommandLine = [] { return QCoreApplication::arguments().mid(1); };
    // The program runs on its own application object; test programs keep a plain one and must
    // neither take part in hand-overs nor rewrite the user's file association.
    s.IsProgramRun = [] { return dynamic_cast<LqApplication *>(QCoreApplication::instance()) != nullptr; };
    s.FontDialog = RunFontDialog;
    s.ProgramFile = [] { return QCoreApplication::applicationFilePath(); };
    return s;
}

TReaderServices &ReaderServices()
{
    static TReaderServices services = DesktopReaderServices();
    return services;
}
