/*
 * Unit tests for TLQNPVoice: the pure speed and position conversions and mode-identifier parsing,
 * then voices read from a small ini written into a temporary language folder. Each test that needs
 * data builds a LanguageFolder and writes kIni, and voice() then picks voices from the first
 * language found there. FakeServices stands in for the speech engine and the tick count, so tests
 * can count enumerations, make enumeration fail and move time forward. One test instead uses the
 * real engine's enumerator, and SetPictureChooser replaces the file dialog with a lambda.
 */
#include "LanguageTestKit.h"
#include "text/LqIniFile.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

// Three voices: the first has every key, the second leaves out most keys and has CurrentSpeed2 set
// to 0 with no CurrentPitch2, and the third has only an identifier that does not parse.
const QByteArray kIni =
    "[English]\n"
    "NoVoices=3\n"
    "DefSpeed1=150\nMinSpeed1=100\nMaxSpeed1=250\nCurrentSpeed1=175\n"
    "DefPitch1=110\nMinPitch1=80\nMaxPitch1=160\n"
    "ScreenName1=Anna\nScreenImage1=anna.jpg\n"
    "ModeId1={D67C0280-C743-11CD-80E5-00AA003E4B50}\n"
    "DefSpeed2=180\nCurrentSpeed2=0\nDefPitch2=200\n"
    "ModeId2=AAAAAAAA-0000-0000-0000-000000000002\n"
    "ModeId3=not a guid\n";

// A solid 40x30 image; the tests check this size and colour after saving and reloading it.
QImage face(QColor c)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Voice i of the first language, read from whatever ini the current test wrote.
TLQNPVoice *voice(int i) { return GetLanguages()->Objects[0]->GetVoice(i); }

} // namespace

class TestVoices : public QObject {
    Q_OBJECT
private slots:
    void speedFromPosition_data();
    void speedFromPosition();
    void positionFromSpeed_data();
    void positionFromSpeed();
    void keysAndDefaults();
    void modeIdText_data();
    void modeIdText();
    void installedCheckTiming();
    void installedCheckMakerAndFailures();
    void installedCheckRealEngine();
    void saveWritesOnlyChangedVoices();
    void pictures();
    void browsePicture();
};

void TestVoices::speedFromPosition_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("speed");
    // Steps are asymmetric: below the default each step is (150-100)/10 = 5, so -5 gives 150-25 =
    // 125; above it each step is (250-150)/10 = 10, so 4 gives 190.
    QTest::newRow("-10") << -10 << 100;
    QTest::newRow("-5") << -5 << 125;
    QTest::newRow("-1 (145)") << -1 << 145;
    QTest::newRow("0") << 0 << 150;
    QTest::newRow("4") << 4 << 190;
    QTest::newRow("10") << 10 << 250;
}

void TestVoices::speedFromPosition()
{
    QFETCH(int, position);
    QFETCH(int, speed);
    QCOMPARE(TLQNPVoice::SpeedFromPosition(position, 100, 150, 250), speed);
}

void TestVoices::positionFromSpeed_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("def");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("position");
    // The inverse divides by the step on that side and rounds half to even: (175-150)/10 = 2.5
    // gives 2, while 3.5 gives 4.
    QTest::newRow("175 half to even 2") << 100 << 150 << 250 << 175 << 2;
    QTest::newRow("185 half to even 4") << 100 << 150 << 250 << 185 << 4;
    QTest::newRow("125 -> -5") << 100 << 150 << 250 << 125 << -5;
    // (137-150)/5 = -2.6 rounds to -3.
    QTest::newRow("-2.6 -> -3") << 100 << 150 << 250 << 137 << -3;
    QTest::newRow("145 -> -1") << 100 << 150 << 250 << 145 << -1;
    QTest::newRow("min") << 100 << 150 << 250 << 100 << -10;
    // The result is not clamped: (300-150)/10 = 15.
    QTest::newRow("beyond max") << 100 << 150 << 250 << 300 << 15;
    QTest::newRow("half below") << 140 << 150 << 250 << 145 << -5;
    // With min 50 the lower step is 10, so (145-150)/10 = -0.5 rounds to 0, and -1.5 rounds to -2.
    QTest::newRow("-0.5 -> 0") << 50 << 150 << 250 << 145 << 0;
    QTest::newRow("-1.5 -> -2") << 50 << 150 << 250 << 135 << -2;
    // When one side has no width, any speed on that side maps to its end, -10 or 10, and the
    // default itself maps to 0.
    QTest::newRow("no width below") << 150 << 150 << 250 << 120 << -10;
    QTest::newRow("no width above") << 100 << 150 << 150 << 170 << 10;
    QTest::newRow("no width, at default") << 100 << 150 << 150 << 150 << 0;
}

void TestVoices::positionFromSpeed()
{
    QFETCH(int, min);
    QFETCH(int, def);
    QFETCH(int, max);
    QFETCH(int, speed);
    QFETCH(int, position);
    QCOMPARE(TLQNPVoice::PositionFromSpeed(speed, min, def, max), position);
}

void TestVoices::keysAndDefaults()
{
    LanguageFolder folder;
    folder.write("lqplusLanguage.ini", kIni);
    TLQNPVoice *anna = voice(0);
    QCOMPARE(anna->GetScreenName(), QStringLiteral("Anna"));
    QCOMPARE(anna->GetSpeed(), 175);
    // A current speed of 175 reads back as position 2, as in positionFromSpeed.
    QCOMPARE(anna->GetSpeedPosition(), 2);
    QCOMPARE(anna->GetPitch(), 110);
    QCOMPARE(anna->MaxPitch, 160);
    QVERIFY(!anna->Modified);
    // The setter converts through SpeedFromPosition, so -5 stores 125, and it marks the voice as
    // changed.
    anna->SetSpeedPosition(-5);
    QCOMPARE(anna->GetSpeed(), 125);
    QVERIFY(anna->Modified);

    TLQNPVoice *second = voice(1); // CurrentSpeed2=0 and no CurrentPitch2: the defaults
    QCOMPARE(second->GetSpeed(), 180);
    QCOMPARE(second->GetPitch(), 200);
    QCOMPARE(second->GetScreenName(), QString());
    // A setter on a voice never read reads it first, so the value is not overwritten later.
    TLQNPVoice *third = voice(2);
    third->SetScreenName("Cleo");
    QCOMPARE(third->GetScreenName(), QStringLiteral("Cleo"));
    QVERIFY(third->Modified);
}

void TestVoices::modeIdText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QUuid>("guid");
    const QUuid g(0xD67C0280, 0xC743, 0x11CD, 0x80, 0xE5, 0x00, 0xAA, 0x00, 0x3E, 0x4B, 0x50);
    QTest::newRow("braces") << "{D67C0280-C743-11CD-80E5-00AA003E4B50}" << g;
    QTest::newRow("bare") << "D67C0280C74311CD80E500AA003E4B50" << g;
    QTest::newRow("other separators") << "D6 7C:02/80 C743 11CD 80E5 00AA 003E 4B50" << g;
    // Lower-case hex letters are not read as digits, so this text gives a different identifier
    // from the braces row.
    QTest::newRow("lower case passed over")
        << "{d67c0280-c743-11cd-80e5-00aa003e4b50}"
        << QUuid(0x67028074, 0x3011, 0x8050, 0, 0, 0x30, 0x40, 0x50, 0, 0, 0);
    // Digits fill the identifier from the left and the rest stay zero, so "ABCD" gives 0xABCD0000
    // in the first field.
    QTest::newRow("short") << "ABCD" << QUuid(0xABCD0000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // No digits at all give the null QUuid.
    QTest::newRow("empty") << "" << QUuid();
}

void TestVoices::modeIdText()
{
    QFETCH(QString, text);
    QFETCH(QUuid, guid);
    QCOMPARE(TLQNPVoice::ParseModeId(text), guid);
}

void TestVoices::installedCheckTiming()
{
    LanguageFolder folder;
    folder.write("lqplusLanguage.ini", kIni);
    FakeServices s;
    s.engine.add("{D67C0280-C743-11CD-80E5-00AA003E4B50}");
    TLQNPVoice *anna = voice(0);
    TLQNPVoice *second = voice(1);
    QVERIFY(anna->IsInstalled());
    // The first check enumerates the engine once and keeps the list for later checks.
    QCOMPARE(s.engine.enumerations, 1);
    QVERIFY(!second->IsInstalled()); // same list, no new enumeration
    QCOMPARE(s.engine.enumerations, 1);

    s.engine.add("{AAAAAAAA-0000-0000-0000-000000000002}");
    s.tick += 29999;
    QVERIFY(!second->IsInstalled());
    s.tick += 1; // exactly 30000 ms: looked up again, in the existing list
    QVERIFY(!second->IsInstalled());
    QCOMPARE(s.engine.enumerations, 1);
    // One millisecond past 30 s the list is built again, so the new mode is found and the count
    // reaches 2.
    s.tick += 1;
    QVERIFY(second->IsInstalled());
    QCOMPARE(s.engine.enumerations, 2);

    // An installed voice is never looked up again.
    s.engine.modes.clear();
    s.tick += 100000;
    QVERIFY(anna->IsInstalled());
    QVERIFY(second->IsInstalled());
    QCOMPARE(s.engine.enumerations, 2);

    // The tick count wraps around without harm.
    TLQNPVoice *third = voice(2);
    // Elapsed time is taken as an unsigned 32-bit difference, so a tick that has wrapped past zero
    // still counts as 116 ms after 0xFFFFFFF0.
    s.tick = 0xFFFFFFF0u;
    QVERIFY(!third->IsInstalled()); // rebuilds: more than 30 s since the last build
    QCOMPARE(s.engine.enumerations, 3);
    s.tick = 100; // 116 ms later
    QVERIFY(!third->IsInstalled());
    QCOMPARE(s.engine.enumerations, 3);
}

void TestVoices::installedCheckMakerAndFailures()
{
    LanguageFolder folder;
    folder.write("lqplusLanguage.ini", kIni);
    FakeServices s;
    s.engine.failReset = true;
    try {
        // A failed enumeration is raised as ELQNPError carrying this message.
        voice(0)->IsInstalled();
        QFAIL("no error raised");
    } catch (const ELQNPError &e) {
        QCOMPARE(e.Message, QStringLiteral("Speech engine error: can't enumerate"));
    }
    // Within 30 s the (empty) list answers without raising again.
    s.engine.failReset = false;
    // The second argument is the mode's maker; it is compared with case taken into account, so the
    // lower-case variant in the next line does not count.
    s.engine.add("{D67C0280-C743-11CD-80E5-00AA003E4B50}", "AT&T Labs");
    s.engine.add("{AAAAAAAA-0000-0000-0000-000000000002}", "AT&T labs");
    QVERIFY(!voice(0)->IsInstalled());
    // Past 30 s the list is rebuilt from the now working engine, which lets the first voice be
    // found and flagged.
    s.tick += 30001;
    QVERIFY(voice(0)->IsATTVoice());
    QVERIFY(voice(1)->IsInstalled());
    QVERIFY(!voice(1)->IsATTVoice());
    QVERIFY(!voice(2)->IsInstalled()); // malformed identifier matches nothing
}

// The espeak-ng enumerator: a voice naming one of its modes by the speech layer's identifier
// is installed, in any of the text forms; an unknown identifier is not.
void TestVoices::installedCheckRealEngine()
{
    LanguageFolder folder;
    // Identifiers are built the way the speech layer builds them, from an engine voice name and
    // variant.
    const QString en = TTSModeGuidText(TTSModeGuid(QStringLiteral("gmw/en"), QString()));
    const QString fr = TTSModeGuidText(TTSModeGuid(QStringLiteral("roa/fr"), QStringLiteral("f2")));
    // The French identifier loses its braces and hyphens, so the bare text form is checked as
    // well.
    QString bare = fr;
    bare.remove(u'{').remove(u'}').remove(u'-');
    folder.write("lqplusLanguage.ini", "[Mixed]\nNoVoices=3\nModeId1=" + en.toLatin1() + "\nModeId2="
                                           + bare.toLatin1() + "\nModeId3={01234567-89AB-CDEF-0123-456789ABCDEF}\n");
    QVERIFY(voice(0)->IsInstalled());
    QVERIFY(voice(1)->IsInstalled());
    QVERIFY(!voice(2)->IsInstalled());
    // EngineModes and EngineModeIsATT are parallel lists, one flag per enumerated mode.
    QVERIFY(!EngineModes.empty());
    QCOMPARE(EngineModes.size(), EngineModeIsATT.size());
}

void TestVoices::saveWritesOnlyChangedVoices()
{
    LanguageFolder folder;
    folder.write("lqplusLanguage.ini", kIni);
    // Neither a voice that was never read nor an unchanged one writes anything, so the file keeps
    // its exact bytes.
    voice(0)->Save(); // never read
    voice(1)->LoadKeys();
    voice(1)->Save(); // unchanged
    QCOMPARE(folder.read("lqplusLanguage.ini"), kIni);

    voice(1)->SetScreenName("Bert");
    voice(1)->Save();
    QVERIFY(!voice(1)->Modified);
    TLqIniFile ini(folder.file("lqplusLanguage.ini"));
    QCOMPARE(ini.ReadString("English", "ScreenName2", ""), QStringLiteral("Bert"));
    // Saving writes the values as resolved when read: the 0 current speed becomes the default of
    // 180, the missing pitch becomes 200, and an empty image name is still written as a key.
    QCOMPARE(ini.ReadInteger("English", "CurrentSpeed2", -1), 180);
    QCOMPARE(ini.ReadInteger("English", "CurrentPitch2", -1), 200);
    QVERIFY(ini.ValueExists("English", "ScreenImage2"));
    // The other voices' keys in the same section are left as they were.
    QCOMPARE(ini.ReadString("English", "ScreenName1", ""), QStringLiteral("Anna"));

    // A failed write raises and keeps the voice marked changed.
    voice(1)->SetScreenName("Carl");
    QFile::remove(folder.file("lqplusLanguage.ini"));
    // A folder in place of the file makes the write fail.
    QDir().mkdir(folder.file("lqplusLanguage.ini")); // a folder where the file should be
    QVERIFY_THROWS_EXCEPTION(EIniFileError, voice(1)->Save());
    QVERIFY(voice(1)->Modified);
}

void TestVoices::pictures()
{
    LanguageFolder folder;
    folder.write("lqplusLanguage.ini", kIni);
    QVERIFY(face(Qt::red).save(folder.file("anna.jpg"), "JPEG"));
    TLQNPVoice *anna = voice(0);
    const QImage &pic = anna->GetPicture();
    QCOMPARE(pic.size(), QSize(40, 30));
    QVERIFY(qRed(pic.pixel(20, 15)) > 200 && qGreen(pic.pixel(20, 15)) < 60);
    // The picture is cached: a second call returns the same object.
    QCOMPARE(&anna->GetPicture(), &pic);

    QVERIFY(face(Qt::blue).save(folder.file("b.png"), "PNG"));
    // Changing the image name drops the cached picture, so the next call loads b.png.
    anna->SetScreenImage("b.png");
    QVERIFY(anna->Modified);
    QCOMPARE(anna->GetPicture().pixelColor(0, 0), QColor(Qt::blue));

    QByteArray jpeg = folder.read("anna.jpg");
    folder.write("cut.jpg", jpeg.left(jpeg.size() / 3));
    anna->SetScreenImage("cut.jpg");
    anna->GetPicture(); // a cut JPEG decodes partly or not at all, never crashes
    folder.write("junk.jpg", "\xFF\xD8 not really a jpeg");
    anna->SetScreenImage("junk.jpg");
    // Data that starts like a JPEG but does not decode gives a null image, and so does a missing
    // file.
    QVERIFY(anna->GetPicture().isNull());
    anna->SetScreenImage("missing.jpg");
    QVERIFY(anna->GetPicture().isNull());
    voice(1)->LoadKeys();
    QVERIFY(voice(1)->GetPicture().isNull()); // no picture name
}

void TestVoices::browsePicture()
{
    LanguageFolder folder;
    folder.write("lqplusLanguage.ini", kIni);
    QTemporaryDir elsewhere;
    QVERIFY(face(Qt::green).save(elsewhere.filePath("new.png"), "PNG"));
    QVERIFY(face(Qt::yellow).save(elsewhere.filePath("anna.jpg"), "JPEG"));
    QVERIFY(face(Qt::red).save(folder.file("anna.jpg"), "JPEG"));

    QStringList offered;
    QString answer;
    // The chooser gets the folder to start in and returns the chosen path; an empty answer means
    // cancelled.
    SetPictureChooser([&](const QString &dir) {
        offered << dir;
        return answer;
    });
    TLQNPVoice *anna = voice(0);
    QVERIFY(!anna->BrowsePicture()); // cancelled
    QVERIFY(!anna->Modified);

    // Loads the current picture first, so the picks below replace a picture the voice already
    // holds.
    anna->GetPicture();
    answer = elsewhere.filePath("new.png");
    QVERIFY(anna->BrowsePicture());
    // The chosen file is copied into the language folder, and only its file name is stored.
    QCOMPARE(anna->GetScreenImage(), QStringLiteral("new.png"));
    QVERIFY(anna->Modified);
    QVERIFY(QFile::exists(folder.file("new.png")));
    QCOMPARE(anna->GetPicture().pixelColor(0, 0), QColor(Qt::green));

    // A name that already exists in the language folder: that file is kept and used.
    answer = elsewhere.filePath("anna.jpg");
    QVERIFY(anna->BrowsePicture());
    QVERIFY(qRed(anna->GetPicture().pixel(5, 5)) > 200 && qGreen(anna->GetPicture().pixel(5, 5)) < 60);

    // A file that is no picture, chosen while the picture is shown: raised, old name kept.
    QFile junk(elsewhere.filePath("junk.png"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("nothing");
    junk.close();
    answer = junk.fileName();
    QVERIFY_THROWS_EXCEPTION(ELQNPError, anna->BrowsePicture());
    QCOMPARE(anna->GetScreenImage(), QStringLiteral("anna.jpg"));

    // The first browse starts in the language folder, and the last starts in the folder the
    // earlier picks came from.
    QCOMPARE(offered.first(), QDir::cleanPath(QFileInfo(folder.file("x")).absolutePath()));
    QCOMPARE(offered.last(), QFileInfo(elsewhere.path()).absoluteFilePath());
    // Restores the default chooser so it does not affect other tests.
    SetPictureChooser(nullptr);
}

QTEST_MAIN(TestVoices)
#include "tst_voices.moc"
