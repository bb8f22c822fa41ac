/*
 * Turns a position in a note's caption strip into a hit code, by separate rules for the left and
 * right button. A button's slot number is itself the code returned, so slot numbers and HIT_ codes
 * share one range.
 */
#include "CaptionHitTest.h"

#include <cstdint>

namespace {
constexpr int kSlotWidth = 20;
constexpr int kStripLastRow = 19;
constexpr int kRightTitleFrom = 120;
constexpr int kReducedRightTitleFrom = 19;
} // namespace

int CCaptionHitTest::Slot(int x)
{
    return static_cast<int16_t>(x / kSlotWidth);
}

int CCaptionHitTest::LeftButton(int x, int y, bool reduced)
{
    if (y > kStripLastRow)
        return HIT_NONE;
    const int slot = Slot(x);
    if (slot < 0)
        return HIT_NONE;
    // With 20 units to a slot, x 45 gives slot 2, which is title on a reduced note unless it is
    // SLOT_REDUCE.
    if (slot >= SLOT_COUNT || (reduced && slot != SLOT_REDUCE))
        return HIT_TITLE;
    return slot;
}

int CCaptionHitTest::RightButton(int x, int y, bool reduced)
{
    if (y > kStripLastRow)
        return HIT_TEXT;
    if (reduced)
        return x > kReducedRightTitleFrom ? HIT_TITLE : HIT_NONE;
    if (x > kRightTitleFrom)
        return HIT_TITLE;
    // x = 120 itself is slot 6, which answers nothing.
    const int slot = Slot(x);
    if (slot == SLOT_SEND || slot == SLOT_INFO || slot == SLOT_CLOSE)
        return slot;
    return HIT_NONE;
}
