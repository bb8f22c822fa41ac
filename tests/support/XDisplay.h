#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

/**
 * A private X server (Xvfb, numbered by itself) for tests that need real windows, driven
 * with xdotool. Name() is empty when either program is missing or the server did not start.
 */
class CXDisplay
{
public:
    CXDisplay();
    ~CXDisplay();
    CXDisplay(const CXDisplay&) = delete;
    CXDisplay& operator=(const CXDisplay&) = delete;

    QString Name() const { return m_display; }

    /** Runs xdotool with args on this display; its output. */
    QByteArray Tool(const QStringList& args, int timeoutMs = 20000) const;

    /** The visible note windows. */
    QStringList Notes() const;

    /** Where a window is on the screen, as the X server has it. */
    QRect Geometry(const QString& window) const;

    /** The visible note window whose top-left corner is at. */
    QString NoteAt(const QPoint& at) const;

    /** Presses the left button at from, moves through the points and lets go at the last. */
    void Drag(const QPoint& from, const QList<QPoint>& through, bool ctrl = false) const;

private:
    QProcess m_server;
    QString m_display;
};
