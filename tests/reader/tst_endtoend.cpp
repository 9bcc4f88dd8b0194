// The main window with real espeak-ng: a text of several paragraphs read from Top to its end into
// a WAV file holds speech, and every word was marked in order; the same through the null sink
// with a pause, a resume and a speed change on the way.

#include "ReaderWindowFixture.h"

#include "editor/PlusMemoU.h"
#include "speech/TTS.h"
#include "ui/Timer.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Three lines below a blank line, so reading from Top to the end has to go on past several
// paragraph ends.
const QString kText = QStringLiteral(
    "Reading aloud starts here. Each word is marked while you listen.\n"
    "\n"
    "A second paragraph follows the pause. It has two sentences.\n"
    "The third paragraph is short.\n"
    "And the last one ends the text.");

// The words as the window marks them: runs of letters.
QStringList Words(const QString &text)
{
    QStringList out;
    // Only ASCII letters count, which is enough for kText: "listen.\n" gives "listen" and
    // punctuation or breaks are never part of a word.
    QRegularExpression re(QStringLiteral("[A-Za-z]+"));
    for (auto it = re.globalMatch(text); it.hasNext();)
        out << it.next().captured(0);
    return out;
}

struct TWav {
    int Channels = 0, Rate = 0, Bits = 0;
    QByteArray Data;
};

// A file that can't be opened, or isn't RIFF/WAVE, gives a TWav of zeros with empty data;
// otherwise the chunks are walked in order and the fmt and data chunks are picked out.
TWav ReadWav(const QString &path)
{
    TWav w;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return w;
    const QByteArray all = f.readAll();
    if (all.size() < 12 || !all.startsWith("RIFF") || all.mid(8, 4) != "WAVE")
        return w;
    qsizetype pos = 12;
    while (pos + 8 <= all.size()) {
        const QByteArray id = all.mid(pos, 4);
        // Each chunk header is a 4-byte id and a little-endian 32-bit body length; the body starts
        // 8 bytes after the header.
        const quint32 len = qFromLittleEndian<quint32>(all.constData() + pos + 4);
        const qsizetype body = pos + 8;
        // Channel count is at byte 2 of the fmt body, sample rate at 4 and bits per sample at 14,
        // so 16 bytes must be present.
        if (id == "fmt " && body + 16 <= all.size()) {
            w.Channels = qFromLittleEndian<quint16>(all.constData() + body + 2);
            w.Rate = int(qFromLittleEndian<quint32>(all.constData() + body + 4));
            w.Bits = qFromLittleEndian<quint16>(all.constData() + body + 14);
        } else if (id == "data") {
            // A length that runs past the end of the file is clipped to the bytes that are there.
            w.Data = all.mid(body, std::min<qsizetype>(len, all.size() - body));
        }
        // Chunk bodies are padded to an even size, e.g. len 5 puts the next header at body + 6.
        pos = body + len + (len & 1);
    }
    return w;
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;

private slots:
    void readsToTheEndIntoAWavFile()
    {
        const QString wav = FDir.filePath(QStringLiteral("speech.wav"));
        // Set before the fixture is built, so the speech goes to the WAV file that is read after
        // the block.
        qputenv("LOQUAVERSE_AUDIO", ("file:" + wav).toUtf8());
        {
            TReaderWindowFixture f(TReaderWindowFixture::Espeak);
            f.SetText(kText);
            f.Click(Inside(f.Form).sbtnVCRPlayBegin());
            QVERIFY(Inside(f.Form).FSpeaking());
            // Two minutes for the whole of kText.
            QVERIFY(f.PumpUntil([&] { return !Inside(f.Form).FSpeaking(); }, 120000));
            // Each word was marked once, in text order.
            QCOMPARE(f.Marks.join(" "), Words(kText).join(" "));
            QVERIFY(!Inside(f.Form).sbtnVCRStop()->isEnabled());
        }
        const TWav w = ReadWav(wav);
        QCOMPARE(w.Channels, 1);
        QCOMPARE(w.Bits, 16);
        QVERIFY(w.Rate >= 8000);
        // Several seconds of sound, not silence.
        const int samples = int(w.Data.size() / 2);
        // More than three seconds of samples, e.g. above 66150 at 22050 Hz.
        QVERIFY2(samples > w.Rate * 3, qPrintable(QString::number(samples)));
        qint64 energy = 0;
        int loud = 0;
        for (int i = 0; i < samples; ++i) {
            const qint16 s = qFromLittleEndian<qint16>(w.Data.constData() + 2 * i);
            energy += qAbs(s);
            if (qAbs(s) > 1000)
                ++loud;
        }
        // Mean absolute amplitude above 100, and more than one sample in twenty above 1000.
        QVERIFY(energy / samples > 100);
        QVERIFY(loud > samples / 20);
    }

    void pauseResumeAndSpeedOnTheNullSink()
    {
        qputenv("LOQUAVERSE_AUDIO", "null:10");
        TReaderWindowFixture f(TReaderWindowFixture::Espeak);
        f.SetText(kText);
        f.Click(Inside(f.Form).sbtnVCRPlayBegin());
        // Three marks first, so the pause lands inside the text.
        QVERIFY(f.PumpUntil([&] { return f.Marks.size() >= 3; }, 20000));
        f.Click(Inside(f.Form).sbtnVCRPause());
        const int marked = f.Marks.size();
        QTest::qWait(300);
        // One mark may still arrive after the Pause click.
        QVERIFY(f.Marks.size() <= marked + 1); // nothing more is heard while paused
        Inside(f.Form).sclSpeed()->SetPosition(10);
        // The handler is called directly with the same position.
        f.Form->sclSpeedChange(Inside(f.Form).sclSpeed(), 10);
        // A second click on Pause resumes.
        f.Click(Inside(f.Form).sbtnVCRPause());
        QVERIFY(f.PumpUntil([&] { return !Inside(f.Form).FSpeaking(); }, 60000));
        // Even with the pause and the speed change, every word is still marked once and in order.
        QCOMPARE(f.Marks.join(" "), Words(kText).join(" "));
        f.Form->lblSpeedClick(Inside(f.Form).lblSpeed());
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
