#pragma once

#include <QDialog>
#include <QStringList>

#include <cstdint>

class QListWidget;

/**
 * "Notifications list": the lines telling the user that a note sent was received or
 * read, oldest first, kept for the whole run. Modeless; it starts hidden. "Close" hides it
 * and clears the flag that says it is shown.
 */
class CDlgNotify : public QDialog
{
    Q_OBJECT
public:
    /** shownFlag is the main window's "NotifyOn" flag, cleared by Close. */
    explicit CDlgNotify(int32_t& shownFlag, QWidget* parent = nullptr);

    /**
     * Adds a line at the end of the list and scrolls it into view; false when the list
     * could not take it.
     */
    bool AddLine(const QString& line);
    /** The lines of the list, in order. */
    QStringList Lines() const;

    QListWidget* m_pList = nullptr;

    /** Close: the flag is cleared and the list hides. */
    void accept() override;
    void reject() override;

private:
    int32_t& m_rShown;
};
