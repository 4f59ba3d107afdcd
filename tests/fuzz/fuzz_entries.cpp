/*
 * Runs arbitrary bytes through the diary and colour decoders, aborting through FuzzCheck when a
 * promise breaks. The diary body decodes the bytes twice: once from memory, and once through an
 * archive fed by ReadPiece. It then writes the records out and reads them back. The file-backed
 * decode finds its bytes through the pieceFile pointer, which is set just before that decode and
 * cleared right after it.
 */
#include "tests/fuzz/fuzz_entries.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "diary/archive.h"
#include "diary/colourfile.h"
#include "diary/diaryfile.h"

namespace {

// A file served a few bytes per read call, as a slow or interrupted disk
// gives them.
struct PieceFile {
    std::string_view bytes;
    size_t at = 0;
    size_t step = 1;
};
PieceFile* pieceFile = nullptr;

// Hands out at most step bytes per call and returns 0 once every byte is used. The step then
// cycles from 1 to 13: a step of 5 becomes 6, and a step of 13 becomes 13 % 13 + 1 = 1.
long ReadPiece(int, void* buf, size_t count) {
    PieceFile& f = *pieceFile;
    const size_t n = std::min({count, f.step, f.bytes.size() - f.at});
    std::memcpy(buf, f.bytes.data() + f.at, n);
    f.at += n;
    f.step = f.step % 13 + 1;
    return static_cast<long>(n);
}

}  // namespace

int FuzzDiaryLoad(const std::uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CDiaryRecordList records;
    const DiaryDecodeReport report = DecodeDiary(bytes, records);
    FuzzCheck(report.recordsRead == records.size(), "every record counted is kept");

    // The file path reads what the memory path reads, whatever the pieces.
    PieceFile file{bytes, 0, size % 7 + 1};
    // ReadPiece dereferences this pointer, so it must point at a live PieceFile for the whole
    // decode that follows.
    pieceFile = &file;
    CArchive fromFile(0, size, ReadPiece);
    CDiaryRecordList fileRecords;
    const DiaryDecodeReport fileReport = DecodeDiary(fromFile, fileRecords);
    pieceFile = nullptr;
    FuzzCheck(fileReport.damaged == report.damaged && fileReport.recordsRead == report.recordsRead &&
                  fileReport.offset == report.offset && fileReport.reason == report.reason,
              "a file reads as its bytes do");
    // Indexing records[i] relies on the report checks above: both reports counted the same number
    // of records, and the memory report's count equals records.size().
    for (size_t i = 0; i < fileRecords.size(); ++i)
        FuzzCheck(fileRecords[i].SameFields(records[i]), "a file's records are its bytes' records");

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
    // Each value takes four bytes. With 10 bytes only two whole values fit, so the count must be
    // the smaller of 2 and kStateCount, and the trailing 2 bytes never count.
    FuzzCheck(count == static_cast<int>(std::min<size_t>(kStateCount, size / 4)), "whole values only");
    if (count == kStateCount) FuzzCheck(EncodeColours(colours) == bytes.substr(0, kColourFileBytes), "16 bytes back");
    return 0;
}
