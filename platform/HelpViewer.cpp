#include "HelpViewer.h"

#include "common/StringTable.h"
#include "common/Translations.h"
#include "platform/Screens.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 520;
constexpr int kMinWidth = 400; // narrower than this, the pages are hard to read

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

QTextBrowser* MakeWindow()
{
    auto* window = new QTextBrowser;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(LoadString(IDS_TITLE) +
                           QCoreApplication::translate("HelpViewer", " Help"));
    window->setOpenExternalLinks(true);
    window->resize(kWidth, kHeight);
    // Closed from the keyboard as any reading window is.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    }
    return window;
}

// The frame's corner for a help window whose frame has the size: beside the caller, on
// the screen that holds it (the pointer's screen when there is no caller).
QPoint Place(const QRect& caller, const QSize& frame)
{
    if (caller.isEmpty()) {
        const QRect area = Screens::PointerArea();
        return Screens::FitInside(
            area,
            QPoint(area.center().x() - frame.width() / 2, area.center().y() - frame.height() / 2),
            frame);
    }
    return Screens::PlaceBeside(Screens::AvailableAreaOf(caller), caller, frame);
}

} // namespace

namespace Platform {

void ShowHelp(int context, QWidget* caller)
{
    if (Recorder()) {
        Recorder()(context);
        return;
    }
    QPointer<QTextBrowser>& window = Window();
    // Asked from a modal dialog, the help window belongs to that dialog: any other window
    // would be blocked by it and could not even be scrolled.
    QWidget* modal = QApplication::activeModalWidget();
    if (!caller)
        caller = modal ? modal : QApplication::activeWindow();
    if (caller)
        caller = caller->window();
    if (caller == window)
        caller = nullptr;

    if (!window) {
        window = MakeWindow();
        if (modal)
            window->setParent(modal, Qt::Window);
        // Placed by its frame, which the window manager gives it only once it shows: first
        // with the frame it is likely to get, then right when the real one is known.
        const QRect callerFrame = caller ? caller->frameGeometry() : QRect();
        const QMargins margins = Screens::FrameMargins(nullptr);
        if (caller) {
            // Narrower rather than over the caller, when that makes room beside it.
            const QSize frame =
                Screens::NarrowToGoBeside(Screens::AvailableAreaOf(callerFrame), callerFrame,
                                          window->size().grownBy(margins), kMinWidth);
            window->resize(frame.shrunkBy(margins));
        }
        window->move(Place(callerFrame, window->size().grownBy(margins)));
        window->winId();
        Screens::PlaceWhenFramed(window->windowHandle(), [callerFrame](const QSize& frame) {
            return Place(callerFrame, frame);
        });
    } else if (modal && modal != window && window->parentWidget() != modal) {
        // Open already: it stays where the user has it.
        const QPoint where = window->pos();
        window->setParent(modal, Qt::Window);
        window->move(where);
    }
    // The pages in the user's language, where they have been translated.
    window->setSource(QUrl(QStringLiteral("qrc") +
                           Translations::Localized(QStringLiteral(":/res/help/index.html")) +
                           QStringLiteral("#ctx%1").arg(context)));
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* HelpWindow()
{
    return Window();
}

void SetHelpRecorder(std::function<void(int)> recorder)
{
    Recorder() = std::move(recorder);
}

} // namespace Platform
