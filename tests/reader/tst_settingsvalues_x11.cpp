// Settings values that must never break the reader: each integer key of the settings file set to
// the extremes of a number (and past them), the real program started on a small real desktop
// (320x240, openbox) in whatever build the tests run in. The program starts, its window lies
// within the desktop's available area, frame and title bar included (docked, its bar is held to
// half the screen's height), and it closes cleanly, without a sanitizer report.
#include "XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <map>

namespace {

const QRect Screen(0, 0, 320, 240);

// The values every key gets, five programs at once (each its own folder and runtime folder, so
// none hands its start over to another).
const QList<QByteArray> kValues = {"-2147483648", "-1", "0", "2147483647", "99999999999"};

using TIni = std::map<QByteArray, std::map<QByteArray, QByteArray>>;

QByteArray iniText(const TIni &ini)
{
    QByteArray text;
    for (const auto &[section, keys] : ini) {
        text += '[' + section + "]\n";
        for (const auto &[key, value] : keys)
            text += key + '=' + value + '\n';
    }
    return text;
}

// The process's docked bar, once it is one.
TXWindow dockWindow(const TXSession &x, QProcess *p)
{
    for (const TXWindow &w : x.Windows(p))
        if (x.WindowTypes(w).contains(QStringLiteral("DOCK")))
            return w;
    return {};
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestSettingsValuesX11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void extremeValueStartsOnTheDesktop_data();
    void extremeValueStartsOnTheDesktop();

private:
    TXSession FX;
    int FRun = 0;
};

void TestSettingsValuesX11::initTestCase()
{
    QVERIFY2(FX.Start(Screen.width(), Screen.height()), qPrintable(FX.Error()));
    QVERIFY(FX.UseProgram(QStringLiteral("LoquaversePlus2003")));
}

void TestSettingsValuesX11::extremeValueStartsOnTheDesktop_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("docked"); // started as the docked bar
    const QList<std::pair<QByteArray, QByteArrayList>> keys = {
        {"Current", {"LanguageUI", "LanguageVoice", "Voice", "ParDelay", "AppbarDelay", "ClipboardType"}},
        {"Display", {"CustomPron", "BackgroundColor"}},
        {"FullScreen",
         {"Height", "Width", "Top", "Left", "HomeBackground", "HomeText", "HomeSize", "Links", "Urls", "SpokenWord"}},
        {"Startup", {"HomeKind", "State", "FaceCount"}},
    };
    for (const auto &[section, names] : keys)
        for (const QByteArray &key : names)
            QTest::newRow(key.constData()) << section << key << false;
    QTest::newRow("DockHeight, docked at start") << QByteArray("Display") << QByteArray("DockHeight") << true;
}

void TestSettingsValuesX11::extremeValueStartsOnTheDesktop()
{
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(bool, docked);

    struct TStart {
        QByteArray Value;
        QProcess *Process = nullptr;
        TXWindow Window;
    };
    QList<TStart> starts;
    for (const QByteArray &value : kValues) {
        const QString home = FX.HomeDir() + QStringLiteral("/run%1").arg(++FRun);
        const QString runtime = home + QStringLiteral("/runtime");
        QVERIFY(QDir().mkpath(runtime));
        QFile(runtime).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        TIni ini;
        ini["Startup"]["HomeKind"] = "0";
        if (docked) {
            ini["Startup"]["State"] = "0";
            ini["Display"]["Docked"] = "1";
            ini["Display"]["DockHide"] = "0";
        }
        ini[section][key] = value;
        QFile file(home + QStringLiteral("/lqPlus.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(iniText(ini));
        file.close();

        QProcessEnvironment env = FX.Environment();
        env.insert(QStringLiteral("LOQUAVERSE_HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        starts.append({value, FX.Launch(QStringLiteral("LoquaversePlus2003"), {}, home, env), {}});
    }

    for (TStart &s : starts) {
        const QString what = QString::fromLatin1(key + '=' + s.Value);
        if (docked) {
            QTRY_VERIFY2_WITH_TIMEOUT((s.Window = dockWindow(FX, s.Process)),
                                      qPrintable(what + QStringLiteral(": no docked bar appeared")), 90000);
            // Across the top of the screen, no higher than half of it and no lower than the
            // bar's own least height.
            QRect bar;
            QTRY_VERIFY2_WITH_TIMEOUT(
                (bar = FX.Geometry(s.Window), Screen.contains(bar) && bar.height() >= 80 && bar.height() <= 120),
                qPrintable(what + QStringLiteral(": the bar is at ") + rectText(bar)), 20000);
        } else {
            s.Window = FX.WaitForWindow(s.Process, QStringLiteral("^Loquaverse"), 90000);
            QVERIFY2(s.Window, qPrintable(what + QStringLiteral(": the main window did not appear")));
            QRect area = FX.WorkArea();
            if (area.isEmpty())
                area = Screen;
            QRect outer;
            QTRY_VERIFY2_WITH_TIMEOUT((outer = FX.OuterGeometry(s.Window), area.contains(outer)),
                                      qPrintable(what + QStringLiteral(": the window is at ") + rectText(outer)
                                                 + QStringLiteral(", the available area ") + rectText(area)),
                                      20000);
        }
    }

    // A terminating signal closes the reader the usual way (settings written); any sanitizer
    // report would have ended it with a failure status.
    for (TStart &s : starts)
        s.Process->terminate();
    for (TStart &s : starts) {
        const QString what = QString::fromLatin1(key + '=' + s.Value);
        QVERIFY2(FX.WaitForExit(s.Process, 90000), qPrintable(what + QStringLiteral(": the reader did not end")));
        QVERIFY2(s.Process->exitStatus() == QProcess::NormalExit && s.Process->exitCode() == 0,
                 qPrintable(what + QStringLiteral(": the reader ended with status %1").arg(s.Process->exitCode())));
    }
}

QTEST_GUILESS_MAIN(TestSettingsValuesX11)
#include "tst_settingsvalues_x11.moc"
