#!/usr/bin/env python3
"""Writes res/sounds/beep.wav, the program's short standard beep.

    python3 res/tools/make_beep.py

A 880 Hz sine tone of 120 ms with 8 ms fades at both ends, followed by 60 ms of
silence so that several beeps played in a row stay apart; 16-bit mono PCM at
22050 Hz. Computed here from the formula alone (no input file, no external tool),
so a run always gives the same bytes.
"""

import math
import os
import struct
import wave

RES = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

RATE = 22050
FREQUENCY = 880.0
TONE_MS = 120
FADE_MS = 8
GAP_MS = 60
AMPLITUDE = 0.45 * 32767


def samples():
    tone = RATE * TONE_MS // 1000
    fade = RATE * FADE_MS // 1000
    for i in range(tone):
        gain = min(1.0, i / fade, (tone - 1 - i) / fade)
        yield int(round(AMPLITUDE * gain * math.sin(2 * math.pi * FREQUENCY * i / RATE)))
    for _ in range(RATE * GAP_MS // 1000):
        yield 0


def main():
    path = os.path.join(RES, "sounds", "beep.wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = b"".join(struct.pack("<h", s) for s in samples())
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data)
    print(path, len(data) + 44, "bytes")


if __name__ == "__main__":
    main()
