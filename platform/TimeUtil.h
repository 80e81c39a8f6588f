// Local-time helpers over int32 seconds since 1970 (the stored time form). Month and day names
// are fixed English texts, whatever the C library's locale says.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

int32_t NowSeconds();

// strftime-like formatting of a local time: %d %#d %e %m %#m %y %Y %D %F %H %#H %M %S %b %B %a
// %A %p %%.
// "%#x" drops the leading zero, as the Windows run-time library did.
std::string FormatLocalTime(int32_t seconds, const char* format);

bool LocalTime(int32_t seconds, std::tm& out);
// mktime with tm_isdst = -1; returns -1 when the time cannot be represented in 32 bits.
int32_t MakeLocalTime(std::tm tm);

// Moves a time into the 12 o'clock hour of its local day, keeping minutes and seconds. A time
// of -1 (unset) first becomes now. Works on days whose length is not 24 hours.
int32_t SetToNoon(int32_t seconds);

extern const char* const kMonthAbbrev[12];
extern const char* const kMonthNames[12];
extern const char* const kDayAbbrev[7];
extern const char* const kDayNames[7];
