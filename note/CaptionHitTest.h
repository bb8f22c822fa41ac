#pragma once

/**
 * Where a press on a note lands: one of the six image buttons of its caption strip, the
 * title area, the text area below the strip, or nothing. Points are client points of the
 * note (origin inside its border, the strip in rows 0 to 18).
 */
class CCaptionHitTest
{
public:
    /** Results other than the slots 0 to 5. */
    enum : int
    {
        HIT_NONE = -1,  ///< nothing answers
        HIT_TITLE = -2, ///< the title area: a left press drags, a right press renames
        HIT_TEXT = -3,  ///< below the strip (right button only)
    };
    /** The buttons of the strip, by slot. */
    enum : int
    {
        SLOT_REDUCE = 0,
        SLOT_ALARM = 1,
        SLOT_SEND = 2,
        SLOT_STROKE = 3,
        SLOT_INFO = 4,
        SLOT_CLOSE = 5,
        SLOT_COUNT = 6,
    };

    /** The slot under x: x / 20 truncated toward zero, kept in 16 bits. */
    static int Slot(int x);

    /**
     * The left button: rows below 19 are not in the strip; slots 6 and beyond are the
     * title area, and so is every slot but 0 in the reduced state.
     */
    static int LeftButton(int x, int y, bool reduced);

    /**
     * The right button: rows below 19 are the text area. Reduced: x above 19 is the
     * title area, anything left of it nothing. Normal: x above 120 is the title area;
     * otherwise only the send, information and close slots answer.
     */
    static int RightButton(int x, int y, bool reduced);
};
