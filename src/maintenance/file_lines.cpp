/*
 * Reads a file one line at a time through a buffer that is refilled in 64 KiB blocks. `fill` drops
 * the bytes already consumed before it reads the next block, and `next` scans from `pos_` for a CR
 * or LF. A CR at the end of a block leaves `skipLf_` set, so an LF at the start of the next block
 * is dropped. `open` and `rewind` both skip a UTF-8 byte order mark.
 */
#include "maintenance/file_lines.h"

#include <algorithm>

namespace tav {

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

}  // namespace

bool FileLines::open(const std::string& path) {
    in_.open(path, std::ios::binary);
    if (!in_) return false;
    skip_byte_order_mark();
    return true;
}

bool FileLines::rewind() {
    // `clear` resets the end-of-file and fail bits left by the last read; without it `seekg` fails
    // and `rewind` returns false.
    in_.clear();
    in_.seekg(0);
    buffer_.clear();
    pos_ = 0;
    eof_ = false;
    skipLf_ = false;
    if (!in_) return false;
    skip_byte_order_mark();
    return true;
}

void FileLines::skip_byte_order_mark() {
    fill();
    // With fewer than three bytes in the buffer, `compare` cannot match, so a one- or two-byte
    // file keeps all its bytes.
    if (buffer_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
}

bool FileLines::fill() {
    if (eof_) return false;
    // Bytes before `pos_` are consumed, so the buffer stays about one block in size.
    buffer_.erase(0, pos_);
    pos_ = 0;
    const std::size_t had = buffer_.size();
    buffer_.resize(had + kBlockBytes);
    in_.read(buffer_.data() + had, static_cast<std::streamsize>(kBlockBytes));
    const auto got = static_cast<std::size_t>(in_.gcount());
    buffer_.resize(had + got);
    if (got == 0) eof_ = true;
    return got > 0;
}

bool FileLines::next(std::string& line) {
    line.clear();
    bool any = false;
    while (true) {
        if (pos_ >= buffer_.size() && !fill()) {
            if (!any) return false;
            break;
        }
        if (skipLf_) {
            // The LF of a CR LF whose CR ended the line before.
            skipLf_ = false;
            if (buffer_[pos_] == '\n') {
                ++pos_;
                continue;
            }
        }
        any = true;
        const std::size_t end = buffer_.find_first_of("\r\n", pos_);
        const std::size_t take = (end == std::string::npos ? buffer_.size() : end) - pos_;
        // Past `kMaxLineBytes`, bytes are still consumed, because `pos_` advances by the whole
        // `take`, but they are not kept.
        if (line.size() < kMaxLineBytes)
            line.append(buffer_, pos_, std::min(take, kMaxLineBytes - line.size()));
        pos_ += take;
        if (end != std::string::npos) {
            skipLf_ = buffer_[end] == '\r';
            ++pos_;
            break;
        }
    }
    return true;
}

}  // namespace tav
