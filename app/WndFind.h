#pragma once

#include "note/NoteIndex.h"

#include <QHash>
#include <QTimer>
#include <QWidget>

class CMainWindow;
class CWndNote;
class QLineEdit;
class QPushButton;
class QTableView;

/**
 * "Find a note": lists every open note (title, first line, state, last change) and
 * narrows the list as the user types. Enter or a double press brings the chosen note to
 * the front with the keyboard; Ctrl+Enter or "Show enlarged" also enlarges a reduced note.
 * While the window shows, the list follows the notes made, changed and deleted.
 */
class CWndFind : public QWidget
{
    Q_OBJECT
public:
    explicit CWndFind(CMainWindow& mainWindow);

    /** Shows the window with text in the field (selected), the list filtered on it. */
    void Open(const QString& text);

    /** How often the list looks at the notes while the window shows, in milliseconds. */
    static constexpr int kFollowMs = 400;

    /** Looks at the notes now: entries of notes made, changed or gone are brought up to date. */
    void Follow();
    /**
     * Brings the note of the current row (the first when none is chosen) to the front,
     * enlarged when asked. False when the list is empty.
     */
    bool ShowChosen(bool enlarge);

    const CNoteFindModel& Model() const { return m_model; }
    QLineEdit* Field() const { return m_pField; }
    QTableView* List() const { return m_pList; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /** What tells that a note changed since its entry was made. */
    struct SStamp
    {
        int16_t nId = -1;
        QString strTitle;
        bool bReduced = false;
        bool bLocked = false;
        bool bAlarm = false;
        qint64 nAlarm = 0;
        QString strFrom;
        /** The text's revision, -1 while the note has no text child. */
        int nRevision = -1;
        bool operator==(const SStamp&) const = default;
    };
    static SStamp StampOf(const CWndNote& note);
    static SNoteEntry EntryOf(const CWndNote& note, const QString& readerName);
    void Filter(const QString& text);
    void SelectFirstIfNone();

    CMainWindow& m_mainWindow;
    CNoteFindModel m_model;
    QHash<quintptr, SStamp> m_aStamps;
    QLineEdit* m_pField = nullptr;
    QTableView* m_pList = nullptr;
    QPushButton* m_pShow = nullptr;
    QPushButton* m_pEnlarge = nullptr;
    QTimer m_followTimer;
};
