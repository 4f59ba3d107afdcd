#include "tests/fuzz/fuzz_entries.h"

#include <algorithm>
#include <string_view>

#include "diary/colourfile.h"
#include "diary/diaryfile.h"

int FuzzDiaryLoad(const std::uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CDiaryRecordList records;
    const DiaryDecodeReport report = DecodeDiary(bytes, records);
    FuzzCheck(report.recordsRead == records.size(), "every record counted is kept");

    std::string written;
    FuzzCheck(EncodeDiary(records, written), "the records read can be written");
    CDiaryRecordList back;
    const DiaryDecodeReport again = DecodeDiary(written, back);
    FuzzCheck(!again.damaged, "what is written reads back undamaged");
    FuzzCheck(back.size() == records.size(), "what is written reads back whole");
    for (size_t i = 0; i < back.size(); ++i) FuzzCheck(back[i].SameFields(records[i]), "records read back unchanged");
    std::string rewritten;
    FuzzCheck(EncodeDiary(back, rewritten) && rewritten == written, "writing is stable");
    return 0;
}

int FuzzColourLoad(const std::uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    StateColours colours{};
    const int count = DecodeColours(bytes, colours);
    FuzzCheck(count == static_cast<int>(std::min<size_t>(kStateCount, size / 4)), "whole values only");
    if (count == kStateCount) FuzzCheck(EncodeColours(colours) == bytes.substr(0, kColourFileBytes), "16 bytes back");
    return 0;
}
