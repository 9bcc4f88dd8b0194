// Starts like a program would: claims the instance or hands its arguments over.
// Usage: lq_instance_probe [--early] NAME STAY_MS [ARGS...]
//   (NAME "-": the name a program gets by default)
// Prints "first", "handed" or "alone"; a first instance stays STAY_MS and prints each
// hand-over it receives as "got <count> <arg>|<arg>|... token=<token>".
// --early: hands over first as the reader's main block does, before the application object
// exists; when nobody answers it goes on as without it.
#include "instance/OneInstance.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char **argv)
{
    if (argc > 3 && QByteArray(argv[1]) == "--early") {
        QString name = QString::fromLocal8Bit(argv[2]);
        if (name == QLatin1String("-"))
            name = TOneInstance::NameForProgram(TOneInstance::ProgramFile());
        QStringList params;
        for (int i = 4; i < argc; ++i)
            params << QString::fromLocal8Bit(argv[i]);
        QString error;
        const TOneInstance::TStartResult r = TOneInstance::HandOverEarly(name, params, &error);
        QTextStream out(stdout);
        if (r == TOneInstance::TStartResult::HandedOver) {
            out << "handed" << Qt::endl;
            return 0;
        }
        out << (r == TOneInstance::TStartResult::RunAlone ? "early alone " + error + "\n" : QString());
        --argc;
        ++argv;
    }
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    const QString name = args.takeFirst();
    const int stay = args.takeFirst().toInt();
    QTextStream out(stdout);
    TOneInstance one;
    if (name != QLatin1String("-"))
        one.SetInstanceName(name);
    switch (one.Start(args)) {
    case TOneInstance::TStartResult::HandedOver:
        out << "handed" << Qt::endl;
        return 0;
    case TOneInstance::TStartResult::RunAlone:
        out << "alone " << one.LastError() << Qt::endl;
        return 3;
    case TOneInstance::TStartResult::FirstInstance:
        out << "first" << Qt::endl;
        break;
    }
    QObject::connect(&one, &TOneInstance::InstanceStarted, [&](const QStringList &p, const QString &t) {
        out << "got " << p.size() << ' ' << p.join(QLatin1Char('|')) << " token=" << t << Qt::endl;
    });
    QTimer::singleShot(stay, &app, &QCoreApplication::quit);
    return app.exec();
}
