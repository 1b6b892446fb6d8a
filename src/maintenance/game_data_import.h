// Import of additional game data into the in-memory game list: manual (the
// import dialog's file, for the emulator chosen there; every value
// overwrites and the game table is filled again) or automatic (the rebuild's
// data files; values only fill empty fields and nothing is shown). Every
// emulator that received a value gets its game names file rewritten.
#pragma once

#include <string>

#include "catalogue/additional_data.h"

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

// The import of file `file` for the emulator described `emulator` ("" for
// none: the file's directives choose). Manual mode shows the progress and
// the messages and fills the game table from the list afterwards.
ImportOutcome import_additional_game_data(Context& ctx, bool automatic, const std::string& file,
                                          const std::string& emulator = {});

// The rebuild's reach into the import: game names lookups and the automatic
// import of its data files.
class GameDataImport : public AdditionalData {
public:
    void import_automatic(Context& ctx, const std::string& file) override {
        import_additional_game_data(ctx, true, file);
    }
};

// The importer the front end hands to every rebuild.
AdditionalData& game_data_import();

}  // namespace tav
