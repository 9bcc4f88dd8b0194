// Window size and style, and the intro sound, from the page's META tags.
#include "discfront/DiscfrontP.h"
#include "discfront/DiscServices.h"
#include "html/HtmlPrepass.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

constexpr qint64 kMaxPageBytes = 32LL * 1024 * 1024;

int StrToInt(const QString &Value)
{
    bool ok = false;
    const int v = Value.trimmed().toInt(&ok, 10);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(Value).toStdString());
    return v;
}

} // namespace

void TfrmMain::ViewerMeta(QObject *, const QString &, const QString &, const QString &)
{
    CurrentFileName = Viewer->CurrentFile();
    // Every META tag of one load gives the same result, so the page is read once per load: a
    // page of many thousands of META tags must not read itself that many times.
    if (FTagPassDone)
        return;
    FTagPassDone = true;
    ParseFile();
}

void TfrmMain::ParseFile()
{
    Parser = std::make_unique<THTMLParser>();
    if (!IsSmallRegularFile(CurrentFileName, kMaxPageBytes))
        throw std::runtime_error(QStringLiteral("Cannot open file %1").arg(CurrentFileName).toStdString());
    QFile f(CurrentFileName);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot open file %1").arg(CurrentFileName).toStdString());
    Parser->SetLinesFromText(HtmlDecodePageBytes(f.read(kMaxPageBytes)));
    Parser->Execute();

    // The window goes back to a sizeable tool window with its status bar; the page's parameters
    // then apply in order. Style and size are set once at the end (also when a bad value ends the
    // run early), so the window is not made anew for every parameter.
    TBorderStyle style = TBorderStyle::bsSizeToolWin;
    bool statusVisible = true;
    // A page without the borderless style has its scroll bars, also after a borderless page.
    Viewer->SetScrollBars(TScrollStyle::ssBoth);
    // Any value counts, also 0 or below: the window is fitted to its least size and the screen.
    std::optional<int> width, height;
    auto apply = [&] {
        SetBorderStyle(style);
        StatusBarPro1->setVisible(statusVisible);
        if (width || height) {
            const QSize outer = OuterSize();
            SetOuterSize(width.value_or(outer.width()), height.value_or(outer.height()));
        }
    };
    try {
        for (const auto &item : Parser->Tags) {
            if (!item || typeid(*item) != typeid(THTMLTag))
                continue;
            const auto &tag = static_cast<const THTMLTag &>(*item);
            for (const auto &param : tag.Params) {
                const QString key = (tag.Name + param->Name).toLower();
                if (key == QLatin1String("metaheight")) {
                    height = StrToInt(param->Value);
                } else if (key == QLatin1String("metawindowstyle")) {
                    const QString v = param->Value.toLower();
                    if (v == QLatin1String("minmax")) {
                        style = TBorderStyle::bsSizeable;
                    } else if (v == QLatin1String("none")) {
                        style = TBorderStyle::bsNone;
                        Viewer->SetScrollBars(TScrollStyle::ssNone);
                        statusVisible = false;
                    }
                } else if (key == QLatin1String("metawidth")) {
                    width = StrToInt(param->Value);
                } else if (key == QLatin1String("metaintrosound")) {
                    if (IntroSoundPending) {
                        const QString sound = QFileInfo(param->Value).absoluteFilePath();
                        if (IsSmallRegularFile(sound, 64LL * 1024 * 1024))
                            DiscServices().Sound->PlayWave(sound);
                        IntroSoundPending = false;
                    }
                }
            }
        }
    } catch (...) {
        apply();
        throw;
    }
    apply();
    SetCaption(QLatin1Char(' ') + Viewer->DocumentTitle());
}
