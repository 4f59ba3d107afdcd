// The time cells match the general formatter for the diary's format, in
// several zones and around the year's and the day's edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "diary/celltime.h"
#include "platform/base/timefmt.h"

TEST(CellTime, SameTextAsTheGeneralFormatter) {
    const char* zones[] = {"UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata"};
    const std::int64_t times[] = {0, 59, 86399, 86400, 951782400 /* 2000-02-29 */, 1086082200, 1104537599,
                                  2147483647, -1, -2147483647 - 1};
    const char* kept = std::getenv("TZ");
    const std::string old = kept ? kept : "";
    for (const char* zone : zones) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        for (std::int64_t t : times) {
            SCOPED_TRACE(std::string(zone) + " " + std::to_string(t));
            EXPECT_EQ(FormatCellTime(t), FormatLocalTime(t, u"%H:%M:%S, %A, %B %d, %Y"));
        }
    }
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(FormatCellTime(1086082200), u"09:30:00, Tuesday, June 01, 2004");
    if (kept) ::setenv("TZ", old.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}
