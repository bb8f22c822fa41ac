#include "Sound.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QQueue>
#include <QSoundEffect>
#include <QtEndian>
#include <QTimer>
#include <QUrl>

namespace {

// A sound is given up this long after it should have ended: without an audio device, or
// with a file the player refuses, the effect may never tell that it stopped, and the
// sounds after it must not wait for ever.
constexpr int kOverrunMs = 1500;

/**
 * The playing time of one pass of a wave file in milliseconds, or -1 when path is not a
 * regular file holding wave data the player reads (a RIFF "WAVE" file with a format chunk
 * of PCM, IEEE float or extensible samples).
 */
qint64 WaveDurationMs(const QString& path)
{
    if (path.isEmpty())
        return -1;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return -1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return -1;
    quint32 byteRate = 0;
    // Walk the chunks; a few unknown ones ("LIST", "fact") may come before the format
    // and the data.
    for (int chunks = 0; chunks < 64; ++chunks) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return -1;
        const quint32 size = qFromLittleEndian<quint32>(header.constData() + 4);
        if (header.startsWith("fmt ")) {
            if (size < 16)
                return -1;
            const QByteArray format = file.read(16);
            if (format.size() < 16)
                return -1;
            const quint16 tag = qFromLittleEndian<quint16>(format.constData());
            const quint16 channels = qFromLittleEndian<quint16>(format.constData() + 2);
            byteRate = qFromLittleEndian<quint32>(format.constData() + 8);
            const quint16 bits = qFromLittleEndian<quint16>(format.constData() + 14);
            if ((tag != 1 && tag != 3 && tag != 0xFFFE) || channels == 0 || bits == 0 ||
                byteRate == 0)
                return -1;
            if (!file.seek(file.pos() + qint64(size) - 16 + (size & 1)))
                return -1;
            continue;
        }
        if (header.startsWith("data"))
            return byteRate ? qint64(size) * 1000 / byteRate : -1;
        // Chunks are padded to an even size.
        if (!file.seek(file.pos() + qint64(size) + (size & 1)))
            return -1;
    }
    return -1;
}

SoundRecorder& Recorder()
{
    static SoundRecorder recorder;
    return recorder;
}

/** Plays queued sounds one after another, each through a sound effect of its own. */
class CSoundQueue : public QObject
{
public:
    explicit CSoundQueue(QObject* parent) : QObject(parent)
    {
        m_watchdog.setSingleShot(true);
        connect(&m_watchdog, &QTimer::timeout, this, [this] { Finish(); });
    }

    void Enqueue(const QString& path, int times, qint64 durationMs)
    {
        m_queue.enqueue({path, times, durationMs});
        if (!m_pEffect)
            StartNext();
    }

    void Clear()
    {
        m_queue.clear();
        Drop();
    }

    int Pending() const { return int(m_queue.size()) + (m_pEffect ? 1 : 0); }

private:
    struct SItem
    {
        QString strPath;
        int nTimes;
        qint64 nDurationMs;
    };

    void Drop()
    {
        m_watchdog.stop();
        if (m_pEffect) {
            m_pEffect->disconnect(this);
            m_pEffect->stop();
            m_pEffect->deleteLater();
            m_pEffect = nullptr;
        }
    }

    void Finish()
    {
        Drop();
        StartNext();
    }

    void StartNext()
    {
        if (m_queue.isEmpty())
            return;
        const SItem item = m_queue.dequeue();
        m_pEffect = new QSoundEffect(this);
        QSoundEffect* effect = m_pEffect;
        connect(effect, &QSoundEffect::statusChanged, this, [this, effect] {
            if (effect != m_pEffect)
                return;
            if (effect->status() == QSoundEffect::Error)
                Finish();
            else if (effect->status() == QSoundEffect::Ready && !effect->isPlaying())
                effect->play();
        });
        connect(effect, &QSoundEffect::playingChanged, this, [this, effect] {
            if (effect != m_pEffect)
                return;
            if (!effect->isPlaying())
                Finish();
        });
        effect->setLoopCount(item.nTimes);
        const QUrl source = item.strPath.startsWith(QLatin1String(":/"))
                                ? QUrl(QStringLiteral("qrc") + item.strPath)
                                : QUrl::fromLocalFile(item.strPath);
        m_watchdog.start(int(qMin<qint64>(item.nDurationMs * item.nTimes + kOverrunMs, 600000)));
        effect->setSource(source);
        if (effect->status() == QSoundEffect::Ready)
            effect->play();
    }

    QQueue<SItem> m_queue;
    QPointer<QSoundEffect> m_pEffect;
    QTimer m_watchdog;
};

CSoundQueue* Queue()
{
    static QPointer<CSoundQueue> queue;
    if (!queue && QCoreApplication::instance())
        queue = new CSoundQueue(QCoreApplication::instance());
    return queue;
}

void Play(const SSoundCall& call)
{
    if (call.nTimes <= 0)
        return;
    if (Recorder()) {
        Recorder()(call);
        return;
    }
    const QString path = call.nKind == SSoundCall::Beep ? Platform::BeepWavePath() : call.strPath;
    const qint64 duration = WaveDurationMs(path);
    if (duration < 0)
        return; // silent, as a sound that cannot be played is
    if (CSoundQueue* queue = Queue())
        queue->Enqueue(path, call.nTimes, duration);
}

} // namespace

namespace Platform {

void PlayWave(const QString& path, int times)
{
    Play({SSoundCall::Wave, path, times});
}

void Beep(int times)
{
    Play({SSoundCall::Beep, QString(), times});
}

QString BeepWavePath()
{
    return QStringLiteral(":/res/sounds/beep.wav");
}

bool IsPlayableWave(const QString& path)
{
    return WaveDurationMs(path) >= 0;
}

int PendingSounds()
{
    const CSoundQueue* queue = Queue();
    return queue ? queue->Pending() : 0;
}

void StopSounds()
{
    if (CSoundQueue* queue = Queue())
        queue->Clear();
}

void SetSoundRecorder(SoundRecorder recorder)
{
    Recorder() = std::move(recorder);
}

} // namespace Platform
