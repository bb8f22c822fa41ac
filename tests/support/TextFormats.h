#pragma once

#include <QString>
#include <QTextCharFormat>

#include <functional>

/** A character format of the given face, pitch and family byte and height in twips. */
QTextCharFormat FaceFormat(const QString& face, int pitchAndFamily, int twips);

class QTextDocument;

/**
 * What is wrong with the bullet lists of doc, or an empty text: paragraph i is bulleted
 * exactly when bullets[i] is set; every list is a disc list of consecutive paragraphs, at
 * most RtfCodec::MaxListItems of them, and holds no paragraph that is not one of its own.
 */
QString ListFaults(const QTextDocument& doc, const QList<bool>& bullets);

/** Paragraphs of text "item 0" to "item n-1", each bulleted when bullet(i) says so, as RTF. */
QByteArray ItemsRtf(int count, const std::function<bool(int)>& bullet);

/** Paragraphs of doc that have been laid out into lines. */
int LaidOutBlocks(const QTextDocument& doc);
