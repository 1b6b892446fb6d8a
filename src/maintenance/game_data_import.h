// Import of additional game data into the in-memory game list: manual (the
// import dialog's file, for the emulator chosen there; every value
// overwrites and the game table is filled again) or automatic (the rebuild's
// data files; values only fill empty fields and nothing is shown). Every
// emulator that received a value gets its game names file rewritten.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/additional_data.h"
#include "maintenance/field_format.h"

namespace tav {

struct Context;

// The completion message of a manual import with this many matches.
std::string import_completion_message(int matches);
// The first entry of the import dialog's emulator list for a field-format
// file: it means no emulator chosen.
inline constexpr const char* kEmulatorFromFileEntry =
    "The Emulator is specified in the import file as [emulator=emu exe filename(s)]";

struct ImportOutcome {
    enum class Kind {
        Refused,  // a .zip archive: warned, nothing imported
        NotRead,  // missing, or could not be opened or converted
        Read,     // the file was read (also when stopped or cut short by an error)
    };
    Kind kind = Kind::NotRead;
    int matches = 0;  // values applied
};

// A field-format file read ahead of its import, on another thread: each
// line as the import's reader gives it, and the game key of each value
// line. The lines point into `text`, so it is never moved.
struct FieldFileReadAhead {
    std::string path;  // as found on disk
    bool wizsort = false;
    std::string text;  // the bytes read
    std::vector<FieldLine> lines;
    std::string keys;                 // the value lines' keys, one after another
    std::vector<std::size_t> keyEnd;  // per line, where its key ends in `keys`

    FieldFileReadAhead() = default;
    FieldFileReadAhead(const FieldFileReadAhead&) = delete;
    FieldFileReadAhead& operator=(const FieldFileReadAhead&) = delete;
};

// `file` read ahead as an automatic import would read it, when it would
// read it as it is, a field-format file; null for any other (a zip, a
// missing file, a format that is converted first, a file read only in
// part). Reads the context's registry, changes nothing in it.
std::unique_ptr<FieldFileReadAhead> read_field_file_ahead(const Context& ctx,
                                                          const std::string& file);

// The import of file `file` for the emulator described `emulator` ("" for
// none: the file's directives choose). Manual mode shows the progress and
// the messages and fills the game table from the list afterwards. An
// automatic import takes the lines of `ahead` when the file still holds
// the bytes read ahead.
ImportOutcome import_additional_game_data(Context& ctx, bool automatic, const std::string& file,
                                          const std::string& emulator = {},
                                          const FieldFileReadAhead* ahead = nullptr);

// The rebuild's reach into the import: game names lookups and the automatic
// import of its data files, read ahead while the list is sorted.
class GameDataImport : public AdditionalData {
public:
    void read_ahead(const Context& ctx, const std::vector<std::string>& files) override;
    void import_automatic(Context& ctx, const std::string& file) override;

private:
    std::vector<std::unique_ptr<FieldFileReadAhead>> ahead_;
};

// The importer the front end hands to every rebuild.
AdditionalData& game_data_import();

}  // namespace tav
