#pragma once

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>

class CWndNote;

/**
 * What screen readers and other assistive technology see of a note: a window named by
 * its title (its X window title stays "ANote"), the six buttons its caption strip draws
 * as buttons with names and actions, then its real children (the text, named by the
 * title, and a bottom button while one is shown).
 *
 * A button's press runs what a click on it runs; the buttons that answer the right mouse
 * button offer that command as a second action, and the window offers the title prompt
 * and the background dialog (the right button on the title and on the text).
 */
class CWndNoteAccessible : public QAccessibleWidget
{
    Q_DECLARE_TR_FUNCTIONS(CWndNoteAccessible)
public:
    explicit CWndNoteAccessible(CWndNote* note);
    ~CWndNoteAccessible() override;
    CWndNoteAccessible(const CWndNoteAccessible&) = delete;
    CWndNoteAccessible& operator=(const CWndNoteAccessible&) = delete;

    /** Makes every note reached through QAccessible take this interface; once is enough. */
    static void Install();
    /**
     * The note's title changed, or its text child was made: the text is named after the
     * title, and assistive technology is told the window's new name.
     */
    static void TitleChanged(CWndNote& note);

    /** The window's action that asks for a new title (the right button on the title). */
    static QString RenameAction();
    /** The window's action that opens the background dialog (the right button on the text). */
    static QString BackgroundAction();
    /** The second actions of the send, information and close buttons (their right button). */
    static QString NotificationsAction();
    static QString ConfigurationAction();
    static QString StopAction();

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QStringList actionNames() const override;
    QString localizedActionName(const QString& name) const override;
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;

private:
    CWndNote* Note() const;
    /** The interface of a caption button, made at the first query and kept. */
    QAccessibleInterface* Slot(int slot) const;

    mutable QAccessibleInterface* m_aSlots[6] = {};
};
