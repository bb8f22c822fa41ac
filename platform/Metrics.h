#pragma once

/** Sizes of the window parts the program draws itself, in pixels. */
enum : int
{
    SM_CXFRAME = 4, // sizing border
    SM_CYFRAME = 4,
    SM_CXBORDER = 1, // thin border
    SM_CYBORDER = 1,
    SM_CYCAPTION = 19,
    SM_CXSIZE = 18, // caption button
    SM_CXICON = 32,
    SM_CYICON = 32,
};
