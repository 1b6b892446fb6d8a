// Lines of a file read as a stream, so that a file of any size (or one that
// is no text at all) costs no more memory than one line.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>

namespace tav {

class FileLines {
public:
    // No real line of the files the import reads comes near this; the rest
    // of a longer line is dropped.
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;

    // The file at exactly `path`; a UTF-8 byte order mark at its start is
    // skipped. False when it cannot be opened.
    bool open(const std::string& path);
    // The next line without its line end, which is CR LF, LF or a lone CR
    // as LineReader has them; false at the end of the file.
    bool next(std::string& line);
    // Back to the first line, for a second reading.
    bool rewind();

private:
    bool fill();
    void skip_byte_order_mark();

    std::ifstream in_;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool eof_ = false;
    bool skipLf_ = false;
};

}  // namespace tav
