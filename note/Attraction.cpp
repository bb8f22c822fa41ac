/*
 * Keeps reduced notes in vertical columns by comparing and rewriting the rectangles held in their
 * records. A column is stored nowhere: it exists only because one note's reduced top-left corner
 * equals another's bottom-left, and it is found again by walking from note to note. During a drag
 * the followers are collected under the leader, left out of the snap targets, and stacked again
 * from the leader's new rectangle. Snapping tests the zone saved in each record, so that zone has
 * to be recomputed once a reduced rectangle changes.
 */
#include "Attraction.h"

#include "settings/Settings.h"

#include <algorithm>
#include <limits>

namespace {

// Sums are formed in 64 bits and clamped here, so a coordinate near the 32-bit limits sticks at
// the limit instead of overflowing.
int32_t Saturate32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

bool Usable(const CNoteRecord* note)
{
    return note && !note->m_bClosed;
}

// Right and bottom are exclusive, so a point on the right edge is already outside.
bool Contains(const SRect& r, const QPoint& p)
{
    return p.x() >= r.left && p.x() < r.right && p.y() >= r.top && p.y() < r.bottom;
}

// The first note whose reduced top-left corner is the reduced bottom-left of above.
CNoteRecord* NoteBelow(const CNoteRecord& above, const CAttraction::NoteList& notes)
{
    // The match is exact: a note one pixel off does not belong to the column.
    for (CNoteRecord* q : notes)
        if (Usable(q) && q->m_rcReduced.left == above.m_rcReduced.left &&
            q->m_rcReduced.top == above.m_rcReduced.bottom)
            return q;
    return nullptr;
}

} // namespace

SRect CAttraction::AttractZone(const SRect& reduced, int dx, int dy)
{
    return SRect{Saturate32(int64_t(reduced.left) - dx), Saturate32(int64_t(reduced.top) - dy),
                 Saturate32(int64_t(reduced.right) + dx), Saturate32(int64_t(reduced.bottom) + dy)};
}

bool CAttraction::Attract(const CNoteRecord* dragged, const NoteList& notes, const NoteList& column,
                          QPoint* p, bool snapAbove)
{
    if (!dragged || !dragged->Settings().m_bAttractionOn)
        return false;
    const QRect screen = dragged->Screen();
    const int64_t screenTop = screen.y();
    const int64_t screenBottom = screenTop + screen.height();
    for (const CNoteRecord* q : notes) {
        if (!Usable(q) || q == dragged || !q->m_bReduced || column.contains(q))
            continue;
        if (!Contains(q->m_rcAttractZone, *p))
            continue;
        const SRect& r = q->m_rcReduced;
        // For a note from 100 to 119 on a screen 768 high, y from 111 to 748 snaps below and y up
        // to 108 snaps above; 109 and 110 do neither, and the search goes on to the next note.
        if (p->y() > int64_t(r.bottom) - kSnapBand && p->y() < screenBottom - kReducedHeight) {
            *p = QPoint(r.left, r.bottom);
            return true;
        }
        // Above only where the dragged note's top stays on the screen.
        if (snapAbove && p->y() < int64_t(r.top) + kSnapBand &&
            int64_t(r.top) >= screenTop + kReducedHeight) {
            *p = QPoint(r.left, r.top - kReducedHeight);
            return true;
        }
    }
    return false;
}

SRect CAttraction::CollectColumn(const CNoteRecord& leader, const NoteList& notes, NoteList* column)
{
    column->clear();
    SRect rect = leader.m_rcReduced;
    const CNoteRecord* current = &leader;
    // Tops grow down the column, so no note comes twice; the bound guards against
    // rectangles of no height.
    while (column->size() < notes.size()) {
        CNoteRecord* q = NoteBelow(*current, notes);
        if (!q || q == &leader || column->contains(q))
            break;
        column->append(q);
        // Left needs no update, since each follower shares the leader's left edge.
        rect.right = std::max(rect.right, q->m_rcReduced.right);
        rect.bottom = q->m_rcReduced.bottom;
        current = q;
    }
    return rect;
}

void CAttraction::RestackColumn(const CNoteRecord& leader, NoteList* column, const MoveWindow& move)
{
    const CNoteRecord* previous = &leader;
    for (CNoteRecord* m : *column) {
        // A note closed since it was collected is passed over while previous stays, so the next
        // one closes the gap.
        if (!Usable(m))
            continue;
        m->m_rcReduced.left = previous->m_rcReduced.left;
        m->m_rcReduced.top = previous->m_rcReduced.bottom;
        // Must come before the next round, which reads this note's bottom as its own top.
        m->ComputeReducedRect();
        if (move)
            move(m, QPoint(m->m_rcReduced.left, m->m_rcReduced.top));
        m->m_bMoved = 1;
        previous = m;
    }
    column->clear();
}

bool CAttraction::AppendToColumn(CNoteRecord& dropped, const NoteList& notes,
                                 const MoveWindow& move)
{
    const CNoteRecord* foot = nullptr;
    for (const CNoteRecord* q : notes) {
        if (Usable(q) && q != &dropped && q->m_rcReduced.left == dropped.m_rcReduced.left &&
            q->m_rcReduced.top == dropped.m_rcReduced.top) {
            foot = q;
            break;
        }
    }
    if (!foot)
        return false;
    // The step limit ends the walk even if a note of no height finds itself.
    for (qsizetype steps = 0; steps < notes.size(); ++steps) {
        const CNoteRecord* q = NoteBelow(*foot, notes);
        if (!q)
            break;
        foot = q;
    }
    const QRect screen = dropped.Screen();
    const int64_t screenBottom = int64_t(screen.y()) + screen.height();
    // With a screen bottom of 768, a foot ending at 747 still takes the note and one at 748
    // refuses it.
    if (int64_t(foot->m_rcReduced.bottom) >= screenBottom - 20)
        return false;
    const QPoint target(foot->m_rcReduced.left, foot->m_rcReduced.bottom);
    if (move) {
        dropped.m_rcReduced = move(&dropped, target);
    } else {
        const SRect& r = dropped.m_rcReduced;
        dropped.m_rcReduced =
            SRect{target.x(), target.y(), target.x() + r.Width(), target.y() + r.Height()};
    }
    // Runs last because it derives its results from the final reduced rectangle.
    PlaceNormalRect(dropped);
    return true;
}

void CAttraction::PlaceNormalRect(CNoteRecord& note)
{
    if (note.m_bMoved) {
        const QRect screen = note.Screen();
        const int64_t screenRight = int64_t(screen.x()) + screen.width();
        const int64_t screenBottom = int64_t(screen.y()) + screen.height();
        const int64_t w = static_cast<int16_t>(note.m_rcNormal.Width());
        const int64_t h = static_cast<int16_t>(note.m_rcNormal.Height());
        // A note 300 wide at left 900 on a 1024 screen would end at 1200, so its left becomes 724.
        const int64_t left =
            note.m_rcReduced.left + w > screenRight ? screenRight - w : note.m_rcReduced.left;
        const int64_t top =
            note.m_rcReduced.top + h > screenBottom ? screenBottom - h : note.m_rcReduced.top;
        note.m_rcNormal =
            SRect{Saturate32(left), Saturate32(top), Saturate32(left + w), Saturate32(top + h)};
    }
    note.m_rcAttractZone =
        AttractZone(note.m_rcReduced, note.Settings().m_nXAttrac, note.Settings().m_nYAttrac);
}
