/*
 * Replaces each printable character using a generator state that depends on the characters before
 * it. Apply resets that state, runs the seed text through it and then the data, so the three calls
 * must follow each other with no other use of the shared state between them.
 */
#include "Scrambler.h"

#include <cstring>

namespace {

// Generator state shared by all uses until the next reseed.
int32_t g_nKeyState = 0;
int32_t g_nCounter = 0;

constexpr int kFoldShift = 17;          // high bits moved down onto the low ones
constexpr uint32_t kMask = 0x3FFFFFFFu; // keeps S non-negative, 30 bits
constexpr uint32_t kFactor = 7;
constexpr int32_t kCounterLimit = 97;

void ScrambleOne(char& c)
{
    const int ch = static_cast<signed char>(c);
    if (ch < 32 || ch > 126)
        return;
    uint32_t s = static_cast<uint32_t>(g_nKeyState);
    s = (s ^ (s >> kFoldShift)) & kMask;
    const int r = static_cast<int>(s % 95u);
    // Subtracting from r modulo 95 undoes itself. With s = 40, 'A' (65) gives 40 - 33 = 7, so 39
    // is stored; 39 gives 40 - 7 = 33, so 65 again.
    int diff = r - (ch - 32);
    if (diff < 0)
        diff += 95;
    const int out = diff + 32;
    // StartValue lies above the limit, so the first printable character after a reseed sets the
    // counter to 0.
    if (++g_nCounter >= kCounterLimit)
        g_nCounter = 0;
    // ch ^ out is the same in both directions, which keeps the states in step.
    g_nKeyState = static_cast<int32_t>(static_cast<uint32_t>(ch ^ out) + kFactor * s +
                                       static_cast<uint32_t>(g_nCounter));
    c = static_cast<char>(out);
}

} // namespace

bool ScrambleText(char* text, unsigned length, int16_t forward)
{
    if (text == nullptr) {
        g_nKeyState = static_cast<int32_t>(length);
        g_nCounter = static_cast<int32_t>(length);
        return true;
    }
    if (forward != 0) {
        for (unsigned i = 0; i < length; ++i)
            ScrambleOne(text[i]);
    } else {
        for (unsigned i = length; i > 0; --i)
            ScrambleOne(text[i - 1]);
    }
    return true;
}

namespace Scrambler {

void Apply(const char* seed, QByteArray& data)
{
    ScrambleText(nullptr, StartValue, 0);
    QByteArray scratch(seed, static_cast<int>(std::strlen(seed)));
    ScrambleText(scratch.data(), static_cast<unsigned>(scratch.size()), 0);
    ScrambleText(data.data(), static_cast<unsigned>(data.size()), 0);
}

} // namespace Scrambler
