#pragma once

#include "note/NoteRecord.h"

#include <QWidget>

/**
 * The outline shown while a column of notes is dragged: a frame of the sizing-border width
 * around a rectangle of the screen, black outside and white inside so that it shows on
 * any background, in a window of its own that takes no input and no activation. Draw
 * shows it (or moves it) at a rectangle, Erase takes it away.
 */
class CWndOutline : public QWidget
{
    Q_OBJECT
public:
    CWndOutline();

    /** Shows the outline around r (screen coordinates), replacing the one drawn before. */
    void Draw(const SRect& r);
    /** Takes the outline off the screen. */
    void Erase();

    /** The rectangle last drawn around; meaningful while the outline is shown. */
    SRect Drawn() const { return m_rcDrawn; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SRect m_rcDrawn;
};
