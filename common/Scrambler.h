#pragma once

#include <QByteArray>

#include <cstdint>

/**
 * The program's keyless obfuscation of printable text (characters 32 to 126): a stateful
 * transform that maps printable text to printable text of the same length and is its own
 * inverse when the same sequence of calls is replayed. Characters outside 32..126 pass
 * through and leave the state alone. It hides text from a casual look; it is no cipher.
 */

/**
 * Transforms length characters of text in place, first to last when forward is non-zero,
 * last to first otherwise. With a null text, resets the state to the number given as
 * length and does nothing else. Always true.
 */
bool ScrambleText(char* text, unsigned length, int16_t forward);

namespace Scrambler {

/** The start value given at every reseed. */
constexpr unsigned StartValue = 0x2B7E1516u;

/** Seed texts of the three uses. */
inline constexpr char CodeSeed[] = "Qz7!";
inline constexpr char DestinationSeed[] = "N0t";
inline constexpr char TextSeed[] = "Plum+Tak#9";

/**
 * One use of the scrambler: reseed, pass the seed text through it (result thrown away),
 * then pass data through it in place, all backwards. Scrambles plain data and unscrambles
 * scrambled data alike.
 */
void Apply(const char* seed, QByteArray& data);

} // namespace Scrambler
