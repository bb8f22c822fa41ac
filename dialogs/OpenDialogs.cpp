#include "OpenDialogs.h"

#include <algorithm>
#include <iterator>

namespace {

// Zero at program start, before any static initialisation that refers to the flags.
int32_t g_aOpen[COpenDialogs::Count] = {};

} // namespace

int32_t& COpenDialogs::Flag(EDialog dialog)
{
    return g_aOpen[dialog];
}

bool COpenDialogs::AnyOpen()
{
    return std::any_of(std::begin(g_aOpen), std::end(g_aOpen),
                       [](int32_t open) { return open != 0; });
}

void COpenDialogs::CloseAll()
{
    std::fill(std::begin(g_aOpen), std::end(g_aOpen), 0);
}
