/*
 * Builds a time cell from a seconds count by splitting it into local civil fields and appending
 * each one, zero-padded, as UTF-16.
 */
#include "diary/celltime.h"

#include "platform/base/timefmt.h"

namespace {

// Pads to width after the sign; negating through unsigned keeps the most negative int in range.
// For example, 7 at width 2 gives 07, and -5 gives -05.
void AppendDigits(std::u16string& out, int value, int width) {
    char16_t digits[12];
    int n = 0;
    unsigned v = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        digits[n++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v && n < 12);
    if (value < 0) out += u'-';
    for (int pad = n; pad < width; ++pad) out += u'0';
    while (n) out += digits[--n];
}

void AppendAscii(std::u16string& out, const char* text) {
    while (*text) out += char16_t(static_cast<unsigned char>(*text++));
}

}  // namespace

std::u16string FormatCellTime(std::int64_t seconds) {
    const CivilTime t = ToLocalCivil(seconds);
    std::u16string out;
    out.reserve(40);
    AppendDigits(out, t.hour, 2);
    out += u':';
    AppendDigits(out, t.minute, 2);
    out += u':';
    AppendDigits(out, t.second, 2);
    out += u", ";
    AppendAscii(out, kDayNames[t.weekday % 7]);
    out += u", ";
    AppendAscii(out, kMonthNames[(t.month - 1) % 12]);
    out += u' ';
    AppendDigits(out, t.day, 2);
    out += u", ";
    // Width 1 prints the year without padding.
    AppendDigits(out, t.year, 1);
    return out;
}
