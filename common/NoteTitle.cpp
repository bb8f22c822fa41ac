/*
 * Cleans each line before testing it, so a line of commas alone is passed over for the next one.
 */
#include "NoteTitle.h"

#include <QRegularExpression>

namespace NoteTitle {

QString FromText(const QString& plainText)
{
    static const QRegularExpression s_lineEnds(QStringLiteral("[\\n\\r\\x{2029}\\x{2028}]"));
    for (const QString& line : plainText.split(s_lineEnds)) {
        QString title = line.simplified();
        title.replace(QLatin1Char(','), QLatin1Char(' '));
        // Commas turned into blanks can double them, and the cut can end on one.
        title = title.simplified().left(MaxLength).trimmed();
        if (!title.isEmpty())
            return title;
    }
    return QStringLiteral(" ");
}

} // namespace NoteTitle
