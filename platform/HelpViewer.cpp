#include "HelpViewer.h"

#include "common/StringTable.h"

#include <QApplication>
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
    // Asked from a modal dialog, the help window belongs to that dialog: any other window
    // would be blocked by it and could not even be scrolled.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != window && window->parentWidget() != modal) {
        const QRect geometry = window->geometry();
        window->setParent(modal, Qt::Window);
        window->setGeometry(geometry);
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
