/*
 * Builds a formatted document paragraph by paragraph, writes it as RTF and rescales the paragraph
 * count until the RTF comes near the size asked for. Sample drives this: it calls Fill on a fresh
 * document, measures what RtfCodec::Write returns and tries again. Document and RTF are then kept
 * together for the rest of the run, so later calls for the same size cost a lookup.
 */
#pragma once

// A long note as the user writes one: paragraphs of about 80 characters with a format
// change every few words, bullets, centred lines and characters outside ASCII; made for
// an RTF size, once per size.

#include "editor/RtfCodec.h"

#include <QByteArray>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cstdint>
#include <map>
#include <memory>

namespace LongText {

inline void Fill(QTextDocument* doc, int paragraphs)
{
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Times New Roman")});
    plain.setProperty(RtfCodec::PropertyPitchAndFamily, 0x12);
    RtfCodec::SetTwips(plain, 320);
    plain.setForeground(QColor(0, 0, 128));
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat red = plain;
    red.setForeground(Qt::red);
    red.setFontItalic(true);
    QTextCharFormat arial = plain;
    arial.setFontFamilies({QStringLiteral("Arial")});
    arial.setProperty(RtfCodec::PropertyPitchAndFamily, 0x22);
    RtfCodec::SetTwips(arial, 200);
    QTextBlockFormat left;
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextBlockFormat bullet;
    bullet.setLeftMargin(RtfCodec::TwipsToPixels(250));
    bullet.setProperty(RtfCodec::PropertyBulletIndent, -250);
    QTextListFormat disc;
    disc.setStyle(QTextListFormat::ListDisc);

    QTextCursor c(doc);
    c.beginEditBlock();
    QTextList* list = nullptr;
    for (int i = 0; i < paragraphs; ++i) {
        // Paragraphs 7, 8 and 9 of every ten are bullets, and this wins over centring: 14 is
        // centred, 7 and 49 are bullets.
        const bool isBullet = i % 10 >= 7;
        const QTextBlockFormat& f = isBullet ? bullet : i % 7 == 0 ? centred : left;
        // A new document already has one empty block; inserting another here would leave a blank
        // paragraph on top.
        if (i == 0)
            c.setBlockFormat(f);
        else
            c.insertBlock(f);
        c.insertText(QStringLiteral("Line %1 of the note, ").arg(i), plain);
        c.insertText(QStringLiteral("important"), bold);
        c.insertText(QStringLiteral(" things to do: call "), plain);
        c.insertText(QStringLiteral("\u00c9lodie"), red);
        c.insertText(QStringLiteral(" at 10:30, \u20ac25 \u2014 "), plain);
        c.insertText(QStringLiteral("\u0395\u03bb\u03bb\u03ac\u03b4\u03b1"), arial);
        c.insertText(QStringLiteral("\tdone."), plain);
        if (isBullet) {
            if (list)
                list->add(c.block());
            else
                list = c.createList(disc);
        } else {
            // Ends the run, so the next three bullets form a list of their own.
            list = nullptr;
        }
    }
    c.endEditBlock();
}

struct SSample
{
    std::unique_ptr<QTextDocument> doc;
    QByteArray rtf;
};

// A document whose RTF has about the given size, made once per size.
inline const SSample& Sample(int64_t bytes)
{
    // Map nodes stay put on insertion, so references handed out earlier remain valid.
    static std::map<int64_t, SSample> samples;
    auto it = samples.find(bytes);
    if (it != samples.end())
        return it->second;
    SSample s;
    int paragraphs = 1000;
    for (int round = 0; round < 3; ++round) {
        s.doc = std::make_unique<QTextDocument>();
        s.doc->setUndoRedoEnabled(false);
        Fill(s.doc.get(), paragraphs);
        s.rtf = RtfCodec::Write(*s.doc);
        // If 1000 paragraphs gave 400000 bytes and 1000000 are wanted, the next round uses 2500.
        // The last round's result goes unused.
        paragraphs = static_cast<int>(paragraphs * double(bytes) / double(s.rtf.size()));
    }
    return samples.emplace(bytes, std::move(s)).first->second;
}

} // namespace LongText
