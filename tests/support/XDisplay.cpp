#include "XDisplay.h"

#include <QMap>
#include <QProcessEnvironment>
#include <QStandardPaths>

CXDisplay::CXDisplay()
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
        QStandardPaths::findExecutable("xdotool").isEmpty())
        return;
    m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (!m_server.waitForStarted(10000))
        return;
    while (!m_server.canReadLine() && m_server.waitForReadyRead(10000)) {
    }
    const QByteArray number = m_server.readLine().trimmed();
    if (!number.isEmpty())
        m_display = ":" + QString::fromLatin1(number);
}

CXDisplay::~CXDisplay()
{
    m_server.terminate();
    m_server.waitForFinished(5000);
}

QByteArray CXDisplay::Tool(const QStringList& args, int timeoutMs) const
{
    QProcess tool;
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.insert("DISPLAY", m_display);
    tool.setProcessEnvironment(pe);
    tool.start("xdotool", args);
    tool.waitForFinished(timeoutMs);
    return tool.readAllStandardOutput();
}

QStringList CXDisplay::Notes() const
{
    QStringList ids;
    for (const QByteArray& line :
         Tool({"search", "--onlyvisible", "--name", "^ANote$"}).split('\n'))
        if (!line.trimmed().isEmpty())
            ids << QString::fromLatin1(line.trimmed());
    return ids;
}

QRect CXDisplay::Geometry(const QString& window) const
{
    QMap<QString, int> values;
    for (const QByteArray& line : Tool({"getwindowgeometry", "--shell", window}).split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        if (pair.size() == 2)
            values[QString::fromLatin1(pair[0])] = pair[1].trimmed().toInt();
    }
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"),
                 values.value("HEIGHT"));
}

QString CXDisplay::NoteAt(const QPoint& at) const
{
    for (const QString& id : Notes())
        if (Geometry(id).topLeft() == at)
            return id;
    return QString();
}

void CXDisplay::Drag(const QPoint& from, const QList<QPoint>& through, bool ctrl) const
{
    QStringList args;
    if (ctrl)
        args << "keydown"
             << "ctrl";
    args << "mousemove" << QString::number(from.x()) << QString::number(from.y()) << "mousedown"
         << "1";
    for (const QPoint& p : through)
        args << "mousemove" << QString::number(p.x()) << QString::number(p.y());
    args << "mouseup"
         << "1";
    if (ctrl)
        args << "keyup"
             << "ctrl";
    Tool(args);
}
