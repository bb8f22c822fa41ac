#pragma once

#include "NoteRecord.h"

#include <QList>
#include <QPoint>

#include <functional>

/**
 * The rules by which reduced notes snap together into vertical columns: where a dragged
 * note is attracted, which notes hang below a note, how a column is stacked again under
 * its moved leader, and where a note dropped on another's corner goes. They work on note
 * records alone; windows are moved by the caller, through MoveWindow.
 *
 * Lists are scanned in order; null entries and closed notes are skipped. The "screen"
 * of the rules is the note's Screen(): its right and bottom edges are the screen width
 * and height, its left and top edges stand for 0. The settings "AttractionOn", "XAttrac"
 * and "YAttrac" are read from the note's Settings().
 */
class CAttraction
{
public:
    using NoteList = QList<CNoteRecord*>;
    /** Moves the window of note so that its top-left corner is topLeft; gives its new rectangle. */
    using MoveWindow = std::function<SRect(CNoteRecord* note, const QPoint& topLeft)>;

    /** Distance from a reduced note's bottom (or top) within which the snap below (or above) is
     * offered. */
    static constexpr int kSnapBand = 9;
    /** Height a note snapped above another is given room for. */
    static constexpr int kReducedHeight = 19;

    /** A reduced rectangle grown by the attraction distances on each side. */
    static SRect AttractZone(const SRect& reduced, int dx, int dy);

    /**
     * Where the dragged note snaps, for the cursor at *p: the first reduced note of notes
     * (not the dragged one, not one of column) whose zone holds *p answers with the
     * top-left corner right below it or, when snapAbove allows, right above it. True and
     * *p replaced by that corner, or false and *p unchanged.
     */
    static bool Attract(const CNoteRecord* dragged, const NoteList& notes, const NoteList& column,
                        QPoint* p, bool snapAbove);

    /**
     * Fills column with the notes hanging below leader, top to bottom (each one's reduced
     * top-left at the previous one's reduced bottom-left; by the reduced rectangle alone,
     * whether the note is reduced or not), and gives the union of their reduced rectangles.
     */
    static SRect CollectColumn(const CNoteRecord& leader, const NoteList& notes, NoteList* column);

    /**
     * Stacks the notes of column under leader in their order (left edges equal, each top at
     * the previous bottom), marks them moved, moves their windows and empties column.
     */
    static void RestackColumn(const CNoteRecord& leader, NoteList* column, const MoveWindow& move);

    /**
     * A reduced note dropped exactly on the top-left corner of another note goes to the foot
     * of that note's column, unless the foot is too near the bottom of the screen. True when
     * it was moved; its reduced rectangle is then the window's and its normal rectangle
     * follows (PlaceNormalRect).
     */
    static bool AppendToColumn(CNoteRecord& dropped, const NoteList& notes, const MoveWindow& move);

    /**
     * When the note was moved, its normal rectangle takes the reduced top-left corner, kept
     * inside the screen at its size; in every case its attraction zone is recomputed.
     */
    static void PlaceNormalRect(CNoteRecord& note);
};
