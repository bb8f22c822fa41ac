#include "note/NoteImages.h"

#include "note/WndNote.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>

// The strip's images at 20 x 19, with their double-size versions for high-density screens.
QPixmap CNoteImages::Strip(const QString& name, qreal devicePixelRatio)
{
    // Kept for the whole run and never destroyed: no pixmap may outlive the application.
    static auto* images = new QHash<QString, QIcon>;
    QHash<QString, QIcon>& cache = *images;
    auto it = cache.find(name);
    if (it == cache.end()) {
        QIcon icon;
        const QString base = QStringLiteral(":/res/bitmaps/") + name;
        if (QFile::exists(base + QStringLiteral(".png"))) {
            icon.addFile(base + QStringLiteral(".png"), QSize(20, 19));
            if (QFile::exists(base + QStringLiteral("@2x.png")))
                icon.addFile(base + QStringLiteral("@2x.png"), QSize(40, 38));
        }
        it = cache.insert(name, icon);
    }
    if (it->isNull())
        return QPixmap();
    return it->pixmap(QSize(CWndNote::BUTTON_WIDTH, CWndNote::STRIP_HEIGHT), devicePixelRatio);
}

namespace {

// An icon with no image at any size. It stands in for the program's own icon, which
// every window without one of its own would carry.
class CNoImageIconEngine : public QIconEngine
{
public:
    void paint(QPainter*, const QRect&, QIcon::Mode, QIcon::State) override {}
    QPixmap pixmap(const QSize&, QIcon::Mode, QIcon::State) override { return QPixmap(); }
    QIconEngine* clone() const override { return new CNoImageIconEngine; }
    bool isNull() override { return false; }
};

} // namespace

const QIcon& CNoteImages::Iconless()
{
    static const QIcon* icon = new QIcon(new CNoImageIconEngine);
    return *icon;
}

const QCursor& CNoteImages::HelpCursor()
{
    // Kept for the whole run and never destroyed: no pixmap may outlive the application.
    static const QCursor* cursor =
        new QCursor(QPixmap(QStringLiteral(":/res/cursors/129.png")), 0, 0);
    return *cursor;
}

// The program's icon while a scope of note windows without it lasts.
namespace {
QIcon* g_pProgramIcon = nullptr;
} // namespace

CWndNote::CIconlessScope::CIconlessScope()
{
    if (g_pProgramIcon)
        return;
    m_bOuter = true;
    g_pProgramIcon = new QIcon(QApplication::windowIcon());
    if (!g_pProgramIcon->isNull())
        QApplication::setWindowIcon(QIcon());
}

CWndNote::CIconlessScope::~CIconlessScope()
{
    if (!m_bOuter)
        return;
    if (!g_pProgramIcon->isNull())
        QApplication::setWindowIcon(*g_pProgramIcon);
    delete g_pProgramIcon;
    g_pProgramIcon = nullptr;
}
