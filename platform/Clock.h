#pragma once

#include <QtGlobal>

#include <cstdint>

/**
 * The time sources of the program: calendar seconds since 1970 (time()) and the tick
 * count in milliseconds since an arbitrary start (GetTickCount, wrapping at 2^32).
 * Tests install their own clock with SetClock.
 */
class CClock
{
public:
    virtual ~CClock() = default;
    virtual int64_t Seconds() const = 0;
    virtual uint32_t TickCount() const = 0;
};

/** The system clock. */
class CSystemClock : public CClock
{
public:
    int64_t Seconds() const override;
    uint32_t TickCount() const override;
};

/** A clock that only moves when told to. */
class CTestClock : public CClock
{
public:
    int64_t Seconds() const override { return m_nSeconds; }
    uint32_t TickCount() const override { return m_dwTick; }
    void SetSeconds(int64_t s) { m_nSeconds = s; }
    void SetTickCount(uint32_t t) { m_dwTick = t; }
    /** Advances both the tick count and the calendar time. */
    void AdvanceMs(uint32_t ms);

private:
    int64_t m_nSeconds = 0;
    uint32_t m_dwTick = 0;
    uint32_t m_dwMsRemainder = 0;
};

namespace Platform {
/** The clock in use: the system clock unless a test installed another. */
const CClock& Clock();
/** Installs a clock (not owned); nullptr restores the system clock. */
void SetClock(const CClock* clock);
} // namespace Platform
