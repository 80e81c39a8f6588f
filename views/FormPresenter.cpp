/*
 * Combines the date of one timestamp with the local time of day of another, returning the new date
 * unchanged when conversion fails.
 */
#include "views/FormPresenter.h"

int32_t KeepTimeOfDay(int32_t newDate, int32_t oldTime)
{
    time_t n = newDate, o = oldTime;
    tm nt{}, ot{};
    if (!localtime_r(&n, &nt) || !localtime_r(&o, &ot))
        return newDate;
    nt.tm_hour = ot.tm_hour;
    nt.tm_min = ot.tm_min;
    nt.tm_sec = ot.tm_sec;
    nt.tm_isdst = -1;
    const time_t t = mktime(&nt);
    if (t == time_t(-1) || t < INT32_MIN || t > INT32_MAX)
        return newDate;
    return int32_t(t);
}
