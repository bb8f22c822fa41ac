/*
 * Checks which wave files count as playable, how long the program's own beep lasts, and how
 * requested sounds are recorded or queued. The sample files are put together in memory by Wave and
 * its helpers, then written to a temporary folder, because the platform functions take paths. The
 * recorder and the queue belong to the whole process, so a test has to leave both empty for the
 * next one.
 */
#include "platform/Sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

namespace {

// Wave files store numbers low byte first; converting explicitly gives the same bytes on any host,
// for example 0x1234 as 34 12.
QByteArray Le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(v, b.data());
    return b;
}

QByteArray Le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

QByteArray Chunk(const QByteArray& id, const QByteArray& body)
{
    QByteArray chunk = id + Le32(quint32(body.size())) + body;
    // Chunks start at even offsets. The 7 bytes of "INFOabc" keep 7 in the size field but get a
    // zero after them, so a reader that ignores the padding looks for the next chunk one byte too
    // early.
    if (body.size() & 1)
        chunk += '\0';
    return chunk;
}

/** A wave file: format tag, 1 channel, 8000 Hz, with bits per sample, optional chunk first. */
QByteArray Wave(quint16 tag, quint16 bits, const QByteArray& before = {})
{
    const QByteArray format =
        Le16(tag) + Le16(1) + Le32(8000) + Le32(8000 * bits / 8) + Le16(bits / 8) + Le16(bits);
    // With 16 bits a frame is 2 bytes, so 800 bytes are 400 frames, or 50 ms at 8000 Hz.
    const QByteArray body =
        "WAVE" + before + Chunk("fmt ", format) + Chunk("data", QByteArray(800, '\0'));
    // The size leaves out "RIFF" and itself. A plain 16-bit file counts 4 + 24 + 808 = 836 and is
    // 844 bytes long.
    return "RIFF" + Le32(quint32(body.size())) + body;
}

} // namespace

class TestSound : public QObject
{
    Q_OBJECT
private slots:
    void playable_data();
    void playable();
    void shippedBeepIsShort();
    void recorderTakesCallsInOrder();
    void queueMovesOnWithoutAnAudioDevice();
    void unplayableFilesAreNotQueued();
};

void TestSound::playable_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("expected");
    QTest::newRow("16-bit PCM") << Wave(1, 16) << true;
    QTest::newRow("8-bit PCM after a LIST chunk of odd size")
        << Wave(1, 8, Chunk("LIST", "INFOabc")) << true;
    QTest::newRow("IEEE float") << Wave(3, 32) << true;
    // Wave writes the same 16 format bytes for this tag, without the extension fields, so
    // acceptance must not depend on those.
    QTest::newRow("extensible") << Wave(0xFFFE, 16) << true;
    QTest::newRow("ADPCM is not read by the player") << Wave(2, 4) << false;
    QTest::newRow("no format chunk")
        << QByteArray("RIFF" + Le32(12) + "WAVE" + Chunk("data", "abcd")) << false;
    QTest::newRow("RIFF but not WAVE") << QByteArray("RIFF" + Le32(4) + "AVI ") << false;
    QTest::newRow("text named .wav") << QByteArray("not a sound at all\n") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    // 30 bytes hold the 12-byte file header, the 8-byte chunk header and 10 of the 16 format
    // bytes.
    QTest::newRow("format chunk cut short") << Wave(1, 16).left(30) << false;
}

void TestSound::playable()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, expected);
    QTemporaryDir dir;
    QFile file(dir.filePath("sound.wav"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QCOMPARE(Platform::IsPlayableWave(file.fileName()), expected);
    // The same bytes behind a path that is not a file are never playable.
    QVERIFY(!Platform::IsPlayableWave(dir.filePath("missing.wav")));
    QVERIFY(QDir(dir.path()).mkdir("folder.wav"));
    QVERIFY(!Platform::IsPlayableWave(dir.filePath("folder.wav")));
    QVERIFY(!Platform::IsPlayableWave(QString()));
}

void TestSound::shippedBeepIsShort()
{
    const QString path = Platform::BeepWavePath();
    QVERIFY(Platform::IsPlayableWave(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const int data = bytes.indexOf("data");
    QVERIFY(data > 0);
    // Offsets 24 and 32 hold the rate and the block size only while the format chunk comes
    // straight after "WAVE"; a beep file with another chunk in front would be misread here.
    const quint32 rate = qFromLittleEndian<quint32>(bytes.constData() + 24);
    const quint16 blockAlign = qFromLittleEndian<quint16>(bytes.constData() + 32);
    const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + data + 4);
    QVERIFY(rate > 0 && blockAlign > 0);
    // Bytes divided by bytes per frame and frames per second: 1600 bytes at 2 and 8000 last 0.1 s.
    // The cast comes first so that no integer division drops the fraction.
    const double seconds = double(size) / blockAlign / rate;
    // Five in a row must stay a short signal, not a tune.
    QVERIFY2(seconds > 0.05 && seconds < 0.3, qPrintable(QString::number(seconds)));
}

void TestSound::recorderTakesCallsInOrder()
{
    QList<SSoundCall> calls;
    Platform::SetSoundRecorder([&calls](const SSoundCall& call) { calls << call; });
    Platform::PlayWave("/somewhere/ring.wav", 2);
    Platform::Beep(5);
    Platform::PlayWave("/somewhere/never.wav", 0); // nothing to play
    Platform::Beep(0);
    // The recorder refers to the local list, so it must be taken out before this test returns.
    Platform::SetSoundRecorder({});
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[0].nKind, SSoundCall::Wave);
    QCOMPARE(calls[0].strPath, QString("/somewhere/ring.wav"));
    QCOMPARE(calls[0].nTimes, 2);
    QCOMPARE(calls[1].nKind, SSoundCall::Beep);
    QCOMPARE(calls[1].nTimes, 5);
}

void TestSound::queueMovesOnWithoutAnAudioDevice()
{
    // Whether or not the machine can play them, sounds asked one after another are played
    // (or given up) one after another, and the queue empties.
    QTemporaryDir dir;
    QFile file(dir.filePath("tick.wav"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Wave(1, 16)); // 50 ms
    file.close();
    Platform::PlayWave(file.fileName(), 2);
    Platform::Beep(1);
    Platform::PlayWave(file.fileName(), 1);
    // Requests are counted, not repeats: the first one plays twice yet counts once. No event has
    // been processed since the calls, so none can have finished.
    QCOMPARE(Platform::PendingSounds(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(Platform::PendingSounds(), 0, 15000);
    Platform::PlayWave(file.fileName(), 1);
    Platform::Beep(5);
    Platform::StopSounds();
    // Checked without waiting, so StopSounds has to empty the queue before it returns.
    QCOMPARE(Platform::PendingSounds(), 0);
}

void TestSound::unplayableFilesAreNotQueued()
{
    QTemporaryDir dir;
    Platform::PlayWave(dir.filePath("missing.wav"), 2);
    Platform::PlayWave(QString(), 1);
    // The check comes at once, so both files must be refused during the call, not queued and given
    // up later.
    QCOMPARE(Platform::PendingSounds(), 0);
}

QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
