/*
 * Writes WheelScrollLines under the desktop key into arbitrary settings text. It then checks that
 * the value reads back as 7, that the text grows by at most 64 bytes, and that a separate Other/x
 * value keeps both its presence and its content.
 */
#include <string_view>

#include "platform/shell/settings.h"
#include "tests/fuzz/fuzz_entries.h"

int FuzzSettingsRead(const std::uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CString key = u"Control Panel\\Desktop", name = u"WheelScrollLines";
    CString before, other;
    const bool had = settings::FindValue(text, key, name, &before);
    // Read before the write so that the lookup afterwards has something to be compared against.
    const bool hadOther = settings::FindValue(text, u"Other", u"x", &other);

    const std::string written = settings::WithValue(text, key, name, u"7");
    FuzzCheck(written.size() <= text.size() + 64, "a write adds one line and a header at most");
    CString now;
    FuzzCheck(settings::FindValue(written, key, name, &now) && now == u"7", "a written value reads back");
    CString otherNow;
    FuzzCheck(settings::FindValue(written, u"Other", u"x", &otherNow) == hadOther && otherNow == other,
          "a write leaves the other values alone");
    // Writing the value it already has changes nothing more.
    if (had && before == u"7") FuzzCheck(settings::WithValue(written, key, name, u"7") == written, "writing is stable");
    return 0;
}
