// lq-screenshot FILE.png [X Y WIDTH HEIGHT]: saves the X screen, or the given rectangle of it.

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

// Grabs the primary screen's desktop, whole or a rectangle, and writes it as PNG; exits 2 on a
// wrong argument count, 1 when there is no screen or nothing is saved.
int main(int argc, char *argv[])
{
    // Set unconditionally, overriding any QT_QPA_PLATFORM, so the grab reads the X display.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: lq-screenshot FILE.png [X Y WIDTH HEIGHT]\n");
        return 2;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "lq-screenshot: no screen\n");
        return 1;
    }
    // Window 0 is the whole desktop; with six arguments, argv[2..5] are x, y, width and height, so
    // "0 0 600 525" takes the top-left 600 x 525.
    QPixmap shot = argc == 6 ? screen->grabWindow(0, atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]))
                             : screen->grabWindow(0);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "lq-screenshot: cannot save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
