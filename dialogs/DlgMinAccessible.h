#pragma once

#include <QAccessibleWidget>
#include <QCoreApplication>

class CDlgMin;

/**
 * What assistive technology sees of the "Create Note" icon window: a window by that name
 * whose press asks for a new note, as a double click on it does.
 */
class CDlgMinAccessible : public QAccessibleWidget
{
    Q_DECLARE_TR_FUNCTIONS(CDlgMinAccessible)
public:
    explicit CDlgMinAccessible(CDlgMin* window);

    /** Makes every icon window reached through QAccessible take this interface; once is enough. */
    static void Install();

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;
};
