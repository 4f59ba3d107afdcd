// The diary's time cells: "%H:%M:%S, %A, %B %d, %Y" in local time, for
// example 09:30:00, Tuesday, June 01, 2004. Written straight into UTF-16:
// a rebuild formats two of them per record.
#pragma once

#include <cstdint>
#include <string>

std::u16string FormatCellTime(std::int64_t seconds);
