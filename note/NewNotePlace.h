#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

/**
 * Where a new note goes so that it hides no open note: at centred (the place every new
 * note starts from) unless an open note already stands there, that is, has its top-left
 * corner less than half a step from the candidate's in both directions; then one step
 * down and right, and so on. A candidate that would leave area (the screen's available
 * part) wraps back to area's left or top edge, keeping the other coordinate, so the
 * notes go on in diagonal rows inside the screen.
 *
 * taken holds the top-left corners of the open notes; step is the caption's height.
 * After as many steps as there are open notes the last candidate is taken, free or not.
 */
QRect NewNotePlace(const QRect& centred, const QList<QPoint>& taken, int step, const QRect& area);
