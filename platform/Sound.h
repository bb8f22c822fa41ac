#pragma once

#include <QString>

#include <functional>

/** One sound as it was asked for. */
struct SSoundCall
{
    enum EKind
    {
        Wave,
        Beep
    };
    EKind nKind = Wave;
    /** The wave file; empty for a beep. */
    QString strPath;
    /** How many times in a row. */
    int nTimes = 1;
};

/** Takes sounds instead of the speakers (tests). */
using SoundRecorder = std::function<void(const SSoundCall&)>;

/**
 * The program's sounds. Every call returns at once: the sound plays while the interface
 * goes on, and sounds asked one after another play one after another, in that order,
 * never over each other.
 */
namespace Platform {

/** Plays a wave file times times in a row. A missing or unplayable file is silent. */
void PlayWave(const QString& path, int times = 1);

/** The standard beep, a short tone shipped with the program, times times in a row. */
void Beep(int times = 1);

/**
 * True when path names a regular file that holds wave data the player reads: a RIFF
 * "WAVE" file with a format chunk of PCM, IEEE float or extensible samples before its
 * data.
 */
bool IsPlayableWave(const QString& path);

/** The wave file that Beep plays (a compiled-in resource). */
QString BeepWavePath();

/** How many sounds are playing or waiting to play (each call of PlayWave or Beep counts one). */
int PendingSounds();

/** Stops the sound that plays and forgets those still waiting. */
void StopSounds();

/** Installs a recorder; later sounds go to it and nothing plays. Empty restores the speakers. */
void SetSoundRecorder(SoundRecorder recorder);

} // namespace Platform
