/*
 * Checks a scrambler that is its own inverse and carries a running state from one call to the
 * next. ScrambleText() with a null pointer sets that state, and with text it goes on from where
 * the last call stopped; Scrambler::Apply() starts afresh from a seed. The state is shared by all
 * the tests, so those that call ScrambleText() directly set it first.
 */
#include "common/Scrambler.h"

#include <QTest>

class TestScrambler : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void lengthZeroKeepsState();
    void controlCharactersPassThrough();
    void highCharactersDoNotAdvanceState();
    void usesDiffer();
    void forwardAndBackwardDiffer();
};

namespace {

// The state a use leaves behind shows in how the next character would be scrambled.
QByteArray Probe()
{
    // Equal states give equal results for this fixed text. Probing moves the state on, so the
    // callers set it again before the run they compare.
    QByteArray probe("AAAAAAAA");
    ScrambleText(probe.data(), static_cast<unsigned>(probe.size()), 0);
    return probe;
}

bool AllPrintable(const QByteArray& text)
{
    for (char c : text)
        if (c < 32 || c > 126)
            return false;
    return true;
}

} // namespace

void TestScrambler::roundTrip_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("seed");
    QTest::newRow("code") << QByteArray("SECRET1") << QByteArray(Scrambler::CodeSeed);
    // The length is given because the text ends in a zero byte, which would otherwise be left out.
    QTest::newRow("destination length field")
        << QByteArray("00042\0", 6) << QByteArray(Scrambler::DestinationSeed);
    QTest::newRow("destination list")
        << QByteArray("ANNE,BOB,") << QByteArray(Scrambler::DestinationSeed);
    QTest::newRow("rtf block")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Arial;}\\f0 Hello \\b world\\b0\\par}")
        << QByteArray(Scrambler::TextSeed);
    QTest::newRow("all printable") << [] {
        QByteArray all;
        for (int c = 32; c <= 126; ++c)
            all += char(c);
        return all + all;
    }() << QByteArray(Scrambler::TextSeed);
    QTest::newRow("with line ends and tabs")
        << QByteArray("line one\r\nline\ttwo\n") << QByteArray(Scrambler::TextSeed);
    QTest::newRow("long") << QByteArray(100000, 'x') << QByteArray(Scrambler::TextSeed);
}

void TestScrambler::roundTrip()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, seed);
    QByteArray data = plain;
    Scrambler::Apply(seed.constData(), data);
    QCOMPARE(data.size(), plain.size());
    QVERIFY(data != plain);
    // Characters from 32 to 126 must stay in that range, and bytes outside it must come back
    // unchanged, like the zero byte and the line ends in the rows above.
    for (int i = 0; i < plain.size(); ++i) {
        const bool printable = plain[i] >= 32 && plain[i] <= 126;
        QCOMPARE(data[i] >= 32 && data[i] <= 126, printable);
        if (!printable)
            QCOMPARE(data[i], plain[i]);
    }
    Scrambler::Apply(seed.constData(), data);
    QCOMPARE(data, plain);
}

void TestScrambler::lengthZeroKeepsState()
{
    ScrambleText(nullptr, Scrambler::StartValue, 0);
    const QByteArray expected = Probe();

    ScrambleText(nullptr, Scrambler::StartValue, 0);
    char text[] = "untouched";
    // A length of 0 with a real pointer must do nothing, unlike the null pointer above, which sets
    // the state.
    QVERIFY(ScrambleText(text, 0, 0));
    QCOMPARE(QByteArray(text), QByteArray("untouched"));
    QCOMPARE(Probe(), expected);
}

void TestScrambler::controlCharactersPassThrough()
{
    ScrambleText(nullptr, Scrambler::StartValue, 0);
    const QByteArray expected = Probe();

    ScrambleText(nullptr, Scrambler::StartValue, 0);
    // Includes both neighbours of the printable range, 0x1f (31) just below it and 0x7f (127) just
    // above.
    QByteArray controls("\r\n\t\x01\x1f\x7f", 6);
    const QByteArray original = controls;
    ScrambleText(controls.data(), static_cast<unsigned>(controls.size()), 0);
    QCOMPARE(controls, original);
    QCOMPARE(Probe(), expected);
}

void TestScrambler::highCharactersDoNotAdvanceState()
{
    // The space ends the escape \xe9, which would otherwise take the following c as a further hex
    // digit. It is removed again below, which puts the accented letters at 3 and 6.
    QByteArray plain("caf\xe9 cr\xe8me");
    QByteArray withoutAccents("cafcrme");
    plain.replace(' ', "");
    Scrambler::Apply(Scrambler::TextSeed, plain);
    Scrambler::Apply(Scrambler::TextSeed, withoutAccents);
    QCOMPARE(plain[3], '\xe9');
    QCOMPARE(plain[6], '\xe8');
    QByteArray stripped = plain;
    // The later position goes first, since removing 3 would move 6 to 5.
    stripped.remove(6, 1).remove(3, 1);
    QCOMPARE(stripped, withoutAccents);
}

void TestScrambler::usesDiffer()
{
    const QByteArray plain("The same text");
    QByteArray a = plain, b = plain, c = plain;
    Scrambler::Apply(Scrambler::CodeSeed, a);
    Scrambler::Apply(Scrambler::DestinationSeed, b);
    Scrambler::Apply(Scrambler::TextSeed, c);
    QVERIFY(a != b);
    QVERIFY(b != c);
    QVERIFY(a != c);
}

void TestScrambler::forwardAndBackwardDiffer()
{
    QByteArray forward("abcdefgh"), backward("abcdefgh");
    ScrambleText(nullptr, Scrambler::StartValue, 0);
    ScrambleText(forward.data(), 8, 1);
    ScrambleText(nullptr, Scrambler::StartValue, 0);
    ScrambleText(backward.data(), 8, 0);
    QVERIFY(forward != backward);
    QVERIFY(AllPrintable(forward));
    // Undoing needs the same starting state and the same direction as the first pass, so the state
    // is set back before the second call with 1.
    ScrambleText(nullptr, Scrambler::StartValue, 0);
    ScrambleText(forward.data(), 8, 1);
    QCOMPARE(forward, QByteArray("abcdefgh"));
}

QTEST_GUILESS_MAIN(TestScrambler)
#include "tst_scrambler.moc"
