// Logiqx XML datafiles, the form today's TOSEC, No-Intro and MAME datafiles
// take: <datafile>, a <header>, then one <game> (or <machine>) per set with
// its description, year and manufacturer and cloneof/romof attributes.
// Read as a stream with expat, so a file of any size costs one game's memory.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tav {

// One game of the datafile; every text Latin-1, entities decoded.
struct LogiqxGame {
    std::string name;
    std::string description;
    std::string year;
    std::string manufacturer;
    std::string cloneof;
    std::string romof;
};

// Hears each game; answers false to stop the reading.
using LogiqxSink = std::function<bool(const LogiqxGame&)>;

enum class LogiqxStatus {
    Complete,
    Stopped,  // the sink stopped it
    Broken,   // not well-formed XML, cut short, or its root is not <datafile>
};

class LogiqxReader {
public:
    explicit LogiqxReader(LogiqxSink sink);
    ~LogiqxReader();
    LogiqxReader(const LogiqxReader&) = delete;
    LogiqxReader& operator=(const LogiqxReader&) = delete;

    // The next block of the file, of any size; `last` for the final one.
    // Blanks before the document's first "<" are passed over.
    // False once the reading has ended: see status().
    bool feed(const char* data, std::size_t size, bool last);
    LogiqxStatus status() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Reads a whole file in 64 KB blocks. A file that cannot be opened is Broken.
LogiqxStatus read_logiqx_file(const std::string& path, const LogiqxSink& sink);

// The name of the root element of the XML document that `path` begins
// with (after its declaration, comments and DOCTYPE), once the document
// reaches the root's first child or its end unbroken; "" when the file does
// not begin as XML or breaks before that.
std::string xml_root_element(const std::string& path);

}  // namespace tav
