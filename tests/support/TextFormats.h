#pragma once

#include <QString>
#include <QTextCharFormat>

/** A character format of the given face, pitch and family byte and height in twips. */
QTextCharFormat FaceFormat(const QString& face, int pitchAndFamily, int twips);
