#include "NewNotePlace.h"

#include <algorithm>
#include <cstdlib>

namespace {

/** x kept in [low, high]: what goes past high comes back in from low. */
int Wrap(int x, int low, int high)
{
    if (high < low || x < low)
        return std::max(x, low);
    return x > high ? low + 1 + (x - high - 1) % (high - low + 1) : x;
}

} // namespace

QRect NewNotePlace(const QRect& centred, const QList<QPoint>& taken, int step, const QRect& area)
{
    QRect place = centred;
    if (step <= 0)
        return place;
    const auto standsThere = [&](const QPoint& corner) {
        return std::abs(corner.x() - place.x()) * 2 < step &&
               std::abs(corner.y() - place.y()) * 2 < step;
    };
    // The last left and top corner at which the note still lies wholly inside the area.
    const int maxLeft = area.x() + area.width() - centred.width();
    const int maxTop = area.y() + area.height() - centred.height();
    for (qsizetype tries = 0; tries < taken.size(); ++tries) {
        if (std::none_of(taken.begin(), taken.end(), standsThere))
            break;
        place.moveTo(Wrap(place.x() + step, area.x(), maxLeft),
                     Wrap(place.y() + step, area.y(), maxTop));
    }
    return place;
}
