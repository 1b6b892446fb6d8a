// Feeds arbitrary bytes to what reads a MAME program's answer: the
// -showconfig and -showusage parsers, the folder lists of a configured path
// and the reader of TAVCFG/mameprograms.txt. None may crash; an answer that
// is kept must come back from the cache file as it was, and the cache file
// written from what was read must read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/mame_program.h"

namespace {

std::optional<std::string> fixed_env(const std::string& name) {
    if (name == "HOME") return std::string("/home/fuzz");
    return std::nullopt;
}

// An answer as the cache keeps it, read back from the file.
void survives_the_cache(const tav::MameProgramAnswer& answer) {
    const tav::MameProgramEntry entry{"/usr/games/mame", "1 2 3", answer};
    const auto back = tav::read_mame_programs(tav::mame_programs_text({entry}));
    if (back.size() != 1 || back[0].answer.answered != answer.answered ||
        back[0].answer.options != answer.options)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const tav::MameProgramAnswer config = tav::parse_mame_showconfig(input);
    survives_the_cache(config);
    survives_the_cache(tav::parse_mame_showusage(input));
    for (const auto& folder : tav::mame_path_folders(config.rompath, fixed_env, "/usr/games/"))
        if (folder.empty() || folder.back() != '/') std::abort();
    tav::mame_path_folders(input, fixed_env, "/usr/games/");

    const auto entries = tav::read_mame_programs(input);
    const std::string text = tav::mame_programs_text(entries);
    if (tav::mame_programs_text(tav::read_mame_programs(text)) != text) std::abort();
    return 0;
}
