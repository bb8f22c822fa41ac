#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <algorithm>
#include <cmath>

// The welcome notes as the first run installs them, and how well colours read together.

/** Copies the welcome notes' texts into the note folder; false when one could not be. */
inline bool CopyWelcomeTexts(const QString& noteDir)
{
    QDir().mkpath(noteDir);
    for (const QString name : {"NOTE5", "NOTE6", "NOTE7"}) {
        const QString target = noteDir + "/" + name;
        if (!QFile::copy(":/res/notes/" + name, target) ||
            !QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner))
            return false;
    }
    return true;
}

/** The welcome notes' numbers and records, as boot.ini gives them. */
inline QList<QPair<int, QString>> WelcomeRecords()
{
    QList<QPair<int, QString>> records;
    QFile boot(":/res/notes/boot.ini");
    if (!boot.open(QIODevice::ReadOnly))
        return records;
    for (const QByteArray& line : boot.readAll().split('\n')) {
        const int equal = line.indexOf('=');
        if (equal > 0 && !line.startsWith('['))
            records.append({line.left(equal).toInt(), QString::fromLatin1(line.mid(equal + 1))});
    }
    return records;
}

/** Relative luminance of a colour, as the contrast of two colours is measured. */
inline double Luminance(const QColor& c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

/** The contrast ratio of two colours: 1 for the same, 21 for black on white. */
inline double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
