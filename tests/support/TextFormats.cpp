/*
 * Helpers for tests of rich text: one builds a character format, one checks the bullet lists of a
 * document, one generates RTF with chosen bullets, and one counts the paragraphs already laid out.
 * ItemsRtf() and ListFaults() can share one bullet pattern, the first to make the input and the
 * second to check the document read from it.
 */
#include "TextFormats.h"

#include "editor/RtfCodec.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

QTextCharFormat FaceFormat(const QString& face, int pitchAndFamily, int twips)
{
    QTextCharFormat f;
    f.setFontFamilies({face});
    f.setProperty(RtfCodec::PropertyPitchAndFamily, pitchAndFamily);
    RtfCodec::SetTwips(f, twips);
    return f;
}

// Returns the first fault found, or an empty string when the lists are right. bullets holds one
// entry for each paragraph.
QString ListFaults(const QTextDocument& doc, const QList<bool>& bullets)
{
    if (doc.blockCount() != bullets.size())
        return QStringLiteral("%1 paragraphs instead of %2")
            .arg(doc.blockCount())
            .arg(bullets.size());
    QHash<const QTextList*, int> members;
    int i = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++i) {
        QTextList* list = b.textList();
        if ((list != nullptr) != bullets[i])
            return QStringLiteral("paragraph %1 %2")
                .arg(i)
                .arg(list ? "has a bullet" : "lost its bullet");
        if (!list)
            continue;
        const QTextList* before = b.previous().isValid() ? b.previous().textList() : nullptr;
        // A list may only go on from the paragraph just before. If paragraphs 0 and 2 share a list
        // and 1 is plain, paragraph 2 is reported.
        if (list != before && members.contains(list))
            return QStringLiteral("the list of paragraph %1 has paragraphs apart from it").arg(i);
        if (list->format().style() != QTextListFormat::ListDisc)
            return QStringLiteral("paragraph %1 is in a list of style %2")
                .arg(i)
                .arg(list->format().style());
        if (list->count() > RtfCodec::MaxListItems)
            return QStringLiteral("paragraph %1 is in a list of %2").arg(i).arg(list->count());
        // Counts the paragraphs met so far in this list, so the first must be item 0, the next
        // item 1.
        const int index = members[list]++;
        if (index >= list->count() || list->item(index) != b)
            return QStringLiteral("paragraph %1 is not item %2 of its list").arg(i).arg(index);
    }
    // Catches a list that claims more items than the walk through the document met.
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        if (it.key()->count() != it.value())
            return QStringLiteral("a list holds %1 items and %2 paragraphs")
                .arg(it.key()->count())
                .arg(it.value());
    return QString();
}

QByteArray ItemsRtf(int count, const std::function<bool(int)>& bullet)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
                     "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n";
    for (int i = 0; i < count; ++i) {
        // Resets the paragraph format, so a plain item does not inherit the bullet before it.
        rtf += "\\pard";
        if (bullet(i))
            rtf += "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"
                   "\\fi-250\\li" +
                   QByteArray::number(250 + 360 * (i % 3));
        rtf += "\\f0\\fs24 item " + QByteArray::number(i);
        // No paragraph mark after the last item, as it could add an empty paragraph to the count.
        if (i + 1 < count)
            rtf += "\\par\r\n";
    }
    return rtf + "}";
}

int LaidOutBlocks(const QTextDocument& doc)
{
    int count = 0;
    // A layout without lines has not been laid out yet; an empty paragraph that has been still has
    // one line.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        count += b.layout() && b.layout()->lineCount() > 0;
    return count;
}
