/*
 * Converts between int32 seconds and local calendar time, and formats the result. LocalTime breaks
 * seconds down and MakeLocalTime puts them back together; SetToNoon uses both, and FormatLocalTime
 * reads the broken-down fields. The name tables are indexed directly by tm_mon and tm_wday, so
 * their order must stay January first and Sunday first.
 */
#include "platform/TimeUtil.h"

#include <cstdio>

const char* const kMonthAbbrev[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthNames[12] = {"January", "February", "March",     "April",
                                     "May",     "June",     "July",      "August",
                                     "September", "October", "November", "December"};
const char* const kDayAbbrev[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};

int32_t NowSeconds()
{
    return static_cast<int32_t>(std::time(nullptr));
}

bool LocalTime(int32_t seconds, std::tm& out)
{
    std::time_t t = seconds;
    return localtime_r(&t, &out) != nullptr;
}

// Takes its argument by value because mktime normalizes the fields it is given.
int32_t MakeLocalTime(std::tm tm)
{
    // Makes mktime work out daylight saving for the new time. A flag kept from before a spring
    // clock change would turn 12:00 into 13:00.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == std::time_t(-1) || t < INT32_MIN || t > INT32_MAX)
        return -1;
    return static_cast<int32_t>(t);
}

// Gives an empty string when the time cannot be converted.
std::string FormatLocalTime(int32_t seconds, const char* format)
{
    std::tm tm {};
    if (!LocalTime(seconds, tm))
        return {};
    std::string out;
    char buf[48];
    for (const char* p = format; *p; ++p) {
        // A '%' that ends the format has no code after it and is copied as it stands.
        if (*p != '%' || !p[1]) {
            out += *p;
            continue;
        }
        ++p;
        bool noPad = false;
        // The flag affects only the codes that go through num; the others ignore it. A '#' at the
        // very end is left to the default case, which prints "%#".
        if (*p == '#' && p[1]) {
            noPad = true;
            ++p;
        }
        auto num = [&](int v, int width) {
            if (noPad)
                std::snprintf(buf, sizeof buf, "%d", v);
            else
                std::snprintf(buf, sizeof buf, "%0*d", width, v);
            out += buf;
        };
        switch (*p) {
        case 'd': num(tm.tm_mday, 2); break;
        case 'e':
            std::snprintf(buf, sizeof buf, "%2d", tm.tm_mday);
            out += buf;
            break;
        case 'D':
            std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100);
            out += buf;
            break;
        case 'F':
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
            out += buf;
            break;
        case 'm': num(tm.tm_mon + 1, 2); break;
        case 'y': num(tm.tm_year % 100, 2); break;
        case 'Y': num(tm.tm_year + 1900, 4); break;
        case 'H': num(tm.tm_hour, 2); break;
        // Hours 0 and 12 both show as 12, and 13 shows as 01.
        case 'I': num(tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12, 2); break;
        case 'M': num(tm.tm_min, 2); break;
        case 'S': num(tm.tm_sec, 2); break;
        // tm_yday counts from 0, so January 1 prints as 001.
        case 'j': num(tm.tm_yday + 1, 3); break;
        case 'b': out += kMonthAbbrev[tm.tm_mon]; break;
        case 'B': out += kMonthNames[tm.tm_mon]; break;
        case 'a': out += kDayAbbrev[tm.tm_wday]; break;
        case 'A': out += kDayNames[tm.tm_wday]; break;
        case 'p': out += tm.tm_hour < 12 ? "AM" : "PM"; break;
        case '%': out += '%'; break;
        // An unknown code stays visible in the output, with its '%'.
        default: out += '%'; out += *p; break;
        }
    }
    return out;
}

// For example, 08:15:30 becomes 12:15:30 on the same local date. When either conversion fails, the
// time comes back unmoved, though an unset one has by then become now.
int32_t SetToNoon(int32_t seconds)
{
    if (seconds == -1)
        seconds = NowSeconds();
    std::tm tm {};
    if (!LocalTime(seconds, tm))
        return seconds;
    // Subtracting hour x 3600 and adding 43200 misses noon on a day that changes its clock;
    // asking mktime for 12:mm:ss of the same day does not.
    tm.tm_hour = 12;
    int32_t noon = MakeLocalTime(tm);
    return noon == -1 ? seconds : noon;
}
