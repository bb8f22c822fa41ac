#pragma once

#include "NoteRecord.h"

#include <QBasicTimer>
#include <QWidget>

class CMainWindow;
class CRtfEdit;
class QPushButton;

/**
 * A note: a frameless top-level window with a caption strip of its own drawing and a
 * rich-text child below it, together with the note's data and stored record.
 *
 * The main window is the only creator of notes: it constructs one, calls
 * CreateNoteWindow and keeps it in its list when that succeeds. A note whose creation
 * failed has already removed itself. A note deletes itself after its window is closed.
 */
class CWndNote : public QWidget, public CNoteRecord
{
    Q_OBJECT
public:
    /** Control ids of the note's children. */
    enum { IDC_TEXT_CHILD = 321, IDC_NOTIFY_BUTTON = 11112, IDC_CONTINUE_BUTTON = 11113 };
    /** The note's own timers. */
    enum ETimer { TIMER_ALARM = 1, TIMER_BLINK = 2, TIMER_TEMPORARY = 3, TIMER_TO_FRONT = 4 };
    /** Height of the caption strip and size of its image buttons. */
    enum { STRIP_HEIGHT = 19, BUTTON_WIDTH = 20, TITLE_X_NORMAL = 125, TITLE_X_REDUCED = 24 };

    CWndNote(CMainWindow* pMainWindow, int16_t nId, int32_t nOrigin);
    ~CWndNote() override;

    /** Makes the window and runs the creation steps; false when the note did not come to be. */
    bool CreateNoteWindow();

    /** Asks for the note's title; false when the user cancelled. */
    bool EditResume();

    /** The note closes: saved, cleaned up, its window destroyed. */
    void CloseNote();
    /** The note is removed: its stored data deleted and its window destroyed. */
    void RemoveNote();

    /** The closing clean-up; runs once. */
    void CleanUp();

    /** Checks whether the note's alarm is due. */
    void OnLookForAlarm();

    /**
     * Holds the end of the program: the note retitles itself "ANoteToKill", grows by the
     * height of a bottom button and shows "Click on the button to continue..."; pressing
     * it tells the main window to go on.
     */
    void RingAtWindowsEnd();

    /**
     * Draws the named image into a button slot at once; it stays there, whatever else is
     * painted, until ReleaseButton.
     */
    void DrawButton(const QString& image, int slot);
    /** Ends a pressed image: the strip is painted at rest again. */
    void ReleaseButton();

    /** The note's background kind and colour after following the default ("100"). */
    void EffectiveBackground(int* kind, uint32_t* color) const;

    /** Lays out m_rcChild from the client rectangle and the bottom button. */
    void LayoutChildRect();

    /** The title's size in the system font. */
    static QSize MeasureTitle(const QString& title);

    CMainWindow* m_pMainWindow = nullptr;
    CRtfEdit* m_pTextChild = nullptr;
    QPushButton* m_pNotifyButton = nullptr;
    QPushButton* m_pContinueButton = nullptr;

    /** The switch of the bring-to-front timer, shared by all notes. */
    static bool s_bToFrontSwitch;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool OnCreate();
    bool CreateTextChild();
    /** Moves the text child to m_rcChild, laid out anew. */
    void PlaceTextChild();
    void ApplyTextBackground();
    void OnLoseActivation();
    void OnToFrontTick();
    void PaintStripBackground(QPainter& painter);
    Qt::Edges ResizeEdgesAt(const QPoint& pos) const;

    QBasicTimer m_timers[5];
    QString m_strPressedImage;
    int m_nPressedSlot = -1;
    bool m_bWindowMade = false;
    bool m_bDestroying = false;
};
