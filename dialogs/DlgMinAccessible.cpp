/*
 * Gives CDlgMin an accessible interface with a press action. Install() registers a factory with
 * Qt, which builds the interface when one is asked for; doAction() then turns a press into the
 * window's own CreateNoteRequested signal.
 */
#include "DlgMinAccessible.h"

#include "DlgMin.h"

#include <QAccessible>
#include <QMetaObject>

namespace {

QAccessibleInterface* IconWindowFactory(const QString& className, QObject* object)
{
    // Qt offers the class names of an object one after another; a null answer lets it try the next
    // name or factory.
    if (className != QLatin1String("CDlgMin"))
        return nullptr;
    if (auto* window = qobject_cast<CDlgMin*>(object))
        return new CDlgMinAccessible(window);
    return nullptr;
}

} // namespace

CDlgMinAccessible::CDlgMinAccessible(CDlgMin* window)
    : QAccessibleWidget(window, QAccessible::Window)
{
}

void CDlgMinAccessible::Install()
{
    // The static's initialiser runs once, so repeated calls register a single factory.
    static const bool installed = [] {
        QAccessible::installFactory(&IconWindowFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QStringList CDlgMinAccessible::actionNames() const
{
    return QAccessibleWidget::actionNames() << pressAction();
}

QString CDlgMinAccessible::localizedActionDescription(const QString& name) const
{
    if (name == pressAction())
        return tr("Asks for a new note");
    return QAccessibleWidget::localizedActionDescription(name);
}

void CDlgMinAccessible::doAction(const QString& name)
{
    if (name != pressAction()) {
        QAccessibleWidget::doAction(name);
        return;
    }
    // After the screen reader has its answer: the new note's title prompt has a loop of its own.
    QMetaObject::invokeMethod(static_cast<CDlgMin*>(widget()), &CDlgMin::CreateNoteRequested,
                              Qt::QueuedConnection);
}
