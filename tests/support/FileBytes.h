#pragma once

#include <QByteArray>
#include <QString>

/** The whole content of the file; empty when it cannot be read. */
QByteArray FileBytes(const QString& path);

/** Writes bytes as the whole content of the file; false when any of it was not written. */
bool PutFile(const QString& path, const QByteArray& bytes);
