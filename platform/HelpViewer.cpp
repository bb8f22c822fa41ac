#include "HelpViewer.h"

#include "common/StringTable.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace {

std::function<void(int)>& Recorder()
{
    static std::function<void(int)> recorder;
    return recorder;
}

QPointer<QTextBrowser>& Window()
{
    static QPointer<QTextBrowser> window;
    return window;
}

} // namespace

namespace Platform {

void ShowHelp(int context)
{
    if (Recorder()) {
        Recorder()(context);
        return;
    }
    QPointer<QTextBrowser>& window = Window();
    if (!window) {
        window = new QTextBrowser;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(LoadString(IDS_TITLE) + QStringLiteral(" Help"));
        window->setOpenExternalLinks(true);
        window->resize(640, 520);
    }
    window->setSource(QUrl(QStringLiteral("qrc:/res/help/index.html#ctx%1").arg(context)));
    window->show();
    window->raise();
    window->activateWindow();
}

void SetHelpRecorder(std::function<void(int)> recorder)
{
    Recorder() = std::move(recorder);
}

} // namespace Platform
