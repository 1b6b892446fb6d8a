/*
 * LineScanner keeps a sliding buffer over the stream. fill drops the consumed bytes and appends a
 * 64 KiB block, and next searches from scan_ for a line end, reporting each line with its absolute
 * offset base_ + pos_. read_file_range reads one range back by seeking, and locate_file resolves a
 * path with its stamp, trying the exact name before the case-ignoring lookup.
 */
#include "info/info_text_file.h"

#include <fstream>

namespace tav {

namespace {
constexpr std::size_t kBlock = 1 << 16;
}

bool LineScanner::fill() {
    if (eof_) return false;
    // Drop what was read already, so the buffer holds at most one line and a block.
    if (pos_ > 0) {
        buf_.erase(0, pos_);
        base_ += pos_;
        // scan_ shifts with pos_ so the bytes already searched for a line end are not searched
        // again.
        scan_ -= pos_;
        pos_ = 0;
    }
    const std::size_t old = buf_.size();
    buf_.resize(old + kBlock);
    in_.read(buf_.data() + old, static_cast<std::streamsize>(kBlock));
    const auto got = static_cast<std::size_t>(in_.gcount());
    buf_.resize(old + got);
    // Only a read of zero bytes marks the end; a short block still returns true, and the next fill
    // sets eof_.
    if (got == 0) {
        eof_ = true;
        return false;
    }
    return true;
}

bool LineScanner::next(std::string& line, std::uint64_t& offset) {
    if (scan_ < pos_) scan_ = pos_;
    for (;;) {
        std::size_t e = scan_;
        while (e < buf_.size() && buf_[e] != '\n' && buf_[e] != '\r') ++e;
        if (e < buf_.size()) {
            // A CR at the end of the block may be the first half of CR LF.
            if (buf_[e] == '\r' && e + 1 == buf_.size() && !eof_) {
                scan_ = e;
                fill();
                continue;
            }
            line.assign(buf_, pos_, e - pos_);
            offset = base_ + pos_;
            // For CR LF both bytes are consumed, so position() points past the LF.
            if (buf_[e] == '\r' && e + 1 < buf_.size() && buf_[e + 1] == '\n') ++e;
            pos_ = scan_ = e + 1;
            return true;
        }
        scan_ = e;
        if (!fill()) {
            // At the end of the stream, leftover bytes form a last line that has no line end; with
            // nothing left, next returns false.
            if (pos_ >= buf_.size()) return false;
            line.assign(buf_, pos_, std::string::npos);
            offset = base_ + pos_;
            pos_ = scan_ = buf_.size();
            return true;
        }
    }
}

std::optional<std::string> read_file_range(const std::string& path, const ByteRange& range) {
    // An empty or inverted range gives an empty string without opening the file.
    if (range.end <= range.begin) return std::string();
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(static_cast<std::streamoff>(range.begin));
    if (!in) return std::nullopt;
    std::string out(range.end - range.begin, '\0');
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    if (in.bad()) return std::nullopt;
    // A read that runs past the end of the file sets failbit, not badbit, so the short result is
    // kept at the size gcount reports.
    out.resize(static_cast<std::size_t>(in.gcount()));
    return out;
}

std::optional<LocatedFile> locate_file(const std::string& path) {
    if (auto stamp = platform::file_stamp(path)) return LocatedFile{path, *stamp};
    const auto real = platform::find_existing(path);
    if (!real) return std::nullopt;
    if (auto stamp = platform::file_stamp(*real)) return LocatedFile{*real, *stamp};
    return std::nullopt;
}

}  // namespace tav
