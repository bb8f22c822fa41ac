#pragma once

#include <QString>

/** The record of own note i of a benchmark: a normal note, each a few pixels from the last. */
inline QString SteppedNoteRecord(int i)
{
    return QString("%1,%2,%3,%4,%1,%2,0,0,1,12648447, ,Note %5,you !,-1,0,-1")
        .arg(10 + i * 5)
        .arg(10 + i * 3)
        .arg(240 + i * 5)
        .arg(160 + i * 3)
        .arg(i);
}
