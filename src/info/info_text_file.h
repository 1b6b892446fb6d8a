// Reading the information files (gameinfo.dat, history.dat, mameinfo.dat):
// line scanning with byte offsets, so an index can remember where an entry
// lies and read only that part again, and the lookup of the file on disk.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace tav {

// Bytes [begin, end) of a file.
struct ByteRange {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

// Reads a stream line by line, block by block, telling where each line
// starts. Lines end at CR LF, LF or a lone CR, exactly as LineReader splits
// them; a last line without an end counts. Never fails on arbitrary bytes.
class LineScanner {
public:
    explicit LineScanner(std::istream& in) : in_(in) {}
    // The next line without its end and the offset of its first byte; false
    // at the end of the stream.
    bool next(std::string& line, std::uint64_t& offset);
    // Offset just past the last line read and its line end.
    std::uint64_t position() const { return base_ + pos_; }

private:
    bool fill();  // appends one more block; false at the end of the stream

    std::istream& in_;
    std::string buf_;
    std::size_t pos_ = 0;     // start of the unread part of buf_
    std::size_t scan_ = 0;    // no line end in buf_[pos_, scan_)
    std::uint64_t base_ = 0;  // stream offset of buf_[0]
    bool eof_ = false;
};

// The bytes of `range` of the file at `path` (a real path); nullopt when the
// file cannot be read. A range past the end gives what is there.
std::optional<std::string> read_file_range(const std::string& path, const ByteRange& range);

// An existing file as found on disk, with its version.
struct LocatedFile {
    std::string path;  // real path
    platform::FileStamp stamp;
};
// The file at `path` (absolute), found ignoring letter case; nullopt when no
// such file exists. The exact name is tried first, so a selection usually
// costs one stat.
std::optional<LocatedFile> locate_file(const std::string& path);

}  // namespace tav
