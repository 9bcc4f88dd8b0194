// Starts like a program would: claims the instance or hands its arguments over.
// Usage: lq_instance_probe NAME STAY_MS [ARGS...]   (NAME "-": the name a program gets by default)
// Prints "first", "handed" or "alone"; a first instance stays STAY_MS and prints each
// hand-over it receives as "got <count> <arg>|<arg>|... token=<token>".
#include "instance/OneInstance.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char **argv)
{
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
