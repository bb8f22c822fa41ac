#pragma once

#include <QMap>
#include <QString>

/**
 * Every file of a folder with its inode and modification time: a file written again, in
 * place or replaced, and a file added or removed show up as a difference.
 */
QMap<QString, QString> FileStamps(const QString& dir);
