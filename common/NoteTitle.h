#pragma once

#include <QString>

namespace NoteTitle {

/** Characters a title holds at most, as the title dialog allows. */
constexpr int MaxLength = 29;

/**
 * The title a note's text gives it: its first line with text, blanks simplified, commas
 * as spaces, cut to MaxLength; one space for a text without any.
 */
QString FromText(const QString& plainText);

} // namespace NoteTitle
