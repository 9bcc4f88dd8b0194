/*
 * Checks the 8-bit text codec. Decode8Bit reads bytes as UTF-8 when they are valid UTF-8, dropping
 * one leading byte-order mark, and reads them as Windows-1252 otherwise. Encode8Bit writes UTF-8
 * that decodes back to the same text. The Windows-1252 table gives each of the 256 bytes its own
 * character and maps it back, and EncodeCp1252 writes '?' for a character the table lacks.
 * SplitLines breaks text at CR LF, CR or LF.
 */
#include "text/TextCodec8.h"

#include <QTest>

using namespace LqText;

class TestCodec : public QObject {
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void cp1252TableIsABijection();
    void roundTrip_data();
    void roundTrip();
    void splitLines_data();
    void splitLines();
};

void TestCodec::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("plain text") << QStringLiteral("plain text");
    // Valid multi-byte UTF-8: é takes two bytes and € three.
    QTest::newRow("utf8") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC") << QStringLiteral("café €");
    QTest::newRow("utf8 bom dropped") << QByteArray("\xEF\xBB\xBFhi") << QStringLiteral("hi");
    QTest::newRow("only bom") << QByteArray("\xEF\xBB\xBF") << QString();
    // Only the first mark is dropped; the second EF BB BF stays as the character U+FEFF.
    QTest::newRow("second bom is a character")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << QStringLiteral("\uFEFFx");
    QTest::newRow("1252 e acute") << QByteArray("caf\xE9") << QStringLiteral("café");
    QTest::newRow("1252 euro quotes")
        << QByteArray("\x80 \x93q\x94 \x85") << QStringLiteral("€ \u201Cq\u201D \u2026");
    // The five bytes Windows-1252 leaves undefined read as the control characters with the same
    // numbers, so every byte has a character and the table can map back.
    QTest::newRow("1252 undefined bytes") << QByteArray("\x81\x8D\x8F\x90\x9D")
                                          << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
    // An unfinished sequence makes the input Windows-1252, so C3 reads as Ã.
    QTest::newRow("cut utf8 sequence is 1252") << QByteArray("ab\xC3") << QStringLiteral("abÃ");
    // C0 AF is an overlong form and is not accepted as UTF-8, so it reads byte by byte as À and ¯.
    QTest::newRow("overlong slash is 1252") << QByteArray("\xC0\xAF") << QStringLiteral("À¯");
    // ED A0 80 would stand for the surrogate U+D800 and is not accepted, so it reads as í, U+00A0
    // and € (byte 80).
    QTest::newRow("surrogate in utf8 is 1252")
        << QByteArray("\xED\xA0\x80") << QStringLiteral("í\u00A0€");
    QTest::newRow("outside bmp") << QByteArray("\xF0\x9F\x98\x80") << QStringLiteral("\U0001F600");
    // F4 90 80 80 would lie above U+10FFFF, so it reads as Windows-1252; byte 90 is undefined
    // there and becomes U+0090.
    QTest::newRow("above 10FFFF is 1252") << QByteArray("\xF4\x90\x80\x80")
                                          << QStringLiteral("ô\u0090€€");
    // The explicit size keeps the NUL byte; decoding does not stop at it.
    QTest::newRow("nul kept") << QByteArray("a\0b", 3) << QString(QStringLiteral("a")) + QChar(0) + u'b';
}

void TestCodec::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(Decode8Bit(bytes), text);
}

void TestCodec::cp1252TableIsABijection()
{
    // A round trip through the table for all 256 bytes proves that no two bytes share a character.
    for (int b = 0; b < 256; ++b) {
        const char16_t c = Cp1252ToUnicode(static_cast<unsigned char>(b));
        QCOMPARE(UnicodeToCp1252(c), b);
    }
    // A character outside the table gives -1, and EncodeCp1252 writes '?' for it.
    QCOMPARE(UnicodeToCp1252(u'\u0100'), -1);
    QCOMPARE(EncodeCp1252(QStringLiteral("€x\u0100")), QByteArray("\x80x?"));
}

void TestCodec::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("1252 text") << QByteArray("Gr\xFC\xDF"
                                             "e \x80\x9F\x81");
    QTest::newRow("utf8 text") << QByteArray("\xD0\x9C\xD0\xB8\xD1\x80");
    // All 256 bytes together are not valid UTF-8, so they are decoded as Windows-1252; the second
    // decode must then read the UTF-8 that was written.
    QTest::newRow("every byte") << [] {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        return all;
    }();
    // Decoding drops one leading mark, so this text begins with U+FEFF, and the written bytes must
    // decode back to text that still begins with it.
    QTest::newRow("text starting with bom character") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx");
    QTest::newRow("text starting with two bom characters")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[x]\r\n");
}

// Reading, writing and reading again loses no character.
void TestCodec::roundTrip()
{
    QFETCH(QByteArray, bytes);
    const QString text = Decode8Bit(bytes);
    const QByteArray written = Encode8Bit(text);
    // Whatever the input was read as, what is written is UTF-8.
    QVERIFY(IsValidUtf8(written));
    QCOMPARE(Decode8Bit(written), text);
}

void TestCodec::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // CR LF counts as a single line end, while a lone CR or LF each count as one.
    QTest::newRow("mixed ends") << QStringLiteral("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"};
    // A final line end adds no empty last line.
    QTest::newRow("final end") << QStringLiteral("a\n") << QStringList{"a"};
    QTest::newRow("empty lines kept") << QStringLiteral("a\n\n\rb") << QStringList{"a", "", "", "b"};
    QTest::newRow("empty") << QString() << QStringList{};
    // Only CR followed by LF is a pair; LF followed by CR is two ends with an empty line between
    // them.
    QTest::newRow("lf cr is two ends") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"};
}

void TestCodec::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(SplitLines(text), lines);
}

QTEST_GUILESS_MAIN(TestCodec)
#include "tst_codec.moc"
