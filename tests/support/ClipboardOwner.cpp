// Puts text or a picture on the clipboard and keeps owning it until its standard input closes
// (or a time limit passes), as a program that copies something does.
// Usage: lq_clipboard_owner [--primary] [--timeout MS] (--text TEXT | --image | --print)
// Prints "ready" once it owns the clipboard and "served" each time another program reads it.
// With --print it owns nothing: it prints the text that the clipboard's owner hands out, and ends.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

class TServedMimeData : public QMimeData {
protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        std::printf("served\n");
        std::fflush(stdout);
        return QMimeData::retrieveData(mimeType, type);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QClipboard::Mode mode = QClipboard::Clipboard;
    int timeout = 30000;
    bool print = false;
    auto *data = new TServedMimeData;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--primary"))
            mode = QClipboard::Selection;
        else if (a == QLatin1String("--timeout") && !args.isEmpty())
            timeout = args.takeFirst().toInt();
        else if (a == QLatin1String("--text") && !args.isEmpty())
            data->setText(args.takeFirst());
        else if (a == QLatin1String("--print"))
            print = true;
        else if (a == QLatin1String("--image")) {
            QImage img(16, 16, QImage::Format_RGB32);
            img.fill(Qt::red);
            data->setImageData(img);
        } else
            return 2;
    }
    if (print) {
        delete data;
        std::printf("%s", app.clipboard()->text(mode).toUtf8().constData());
        std::fflush(stdout);
        return 0;
    }
    app.clipboard()->setMimeData(data, mode);
    QObject::connect(app.clipboard(), &QClipboard::changed, &app, [&](QClipboard::Mode m) {
        if (m == mode && !app.clipboard()->ownsClipboard() && mode == QClipboard::Clipboard)
            app.quit(); // someone else took it over
    });
    QSocketNotifier stdinNotifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&stdinNotifier, &QSocketNotifier::activated, &app, [&] {
        char buf[64];
        if (::read(STDIN_FILENO, buf, sizeof buf) <= 0)
            app.quit();
    });
    QTimer::singleShot(timeout, &app, &QCoreApplication::quit);
    QTimer::singleShot(0, &app, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
