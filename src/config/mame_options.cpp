/*
 * Loads, saves, tests and removes per-game MAME option sets kept as "<name>.txt" files in TAVCFG,
 * all in the keyed line format of options_format. ctx.mameOptions holds the loaded record and
 * loadedKey, the name it was loaded for; load_mame_game_settings compares against loadedKey to
 * skip reloading the same set. select_mame_game_settings and choose_mame_options_for_launch follow
 * a set whose usedefault flag is on with a second load of the default set. A missing or unparsable
 * file leaves factory defaults in the record.
 */
#include "config/mame_options.h"

#include <optional>
#include <string>

#include "config/config_files.h"
#include "config/registry.h"
#include "core/keyed_text.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

// does_mame_game_use_default_settings looks for this line alone.
constexpr int kUseDefaultKey = 51;

// An options file: "key,value" lines after the header, in the writing order.
const keyed::Format<ooptionsrec>& options_format() {
    using namespace keyed;
    using R = ooptionsrec;
    // Built once, on first use. Lines are written in this list's order, not key order: keys 56 to
    // 58 follow 40, and 50 and 51 come before 48.
    static const Format<R> format(  //
        LineShape::comma(), {kGameOptionsHeader, Header::Check::Exact},
        {
            strict_flag(1, &R::sound),
            strict_flag(2, &R::window),
            strict_flag(3, &R::directdraw),
            integer(4, &R::frameskip),
            flag(5, &R::autoframeskip),
            flag(6, &R::waitvsync),
            flag(7, &R::triplebuffer),
            integer(8, &R::resolutionx),
            integer(9, &R::resolutiony),
            integer(10, &R::resolutiondepth),
            integer(11, &R::refresh),
            flag(12, &R::scanlines),
            flag(13, &R::switchres),
            flag(14, &R::switchbpp),
            flag(15, &R::maximize),
            flag(16, &R::keepaspect),
            flag(17, &R::matchrefresh),
            flag(18, &R::syncrefresh),
            flag(19, &R::dirty),
            flag(20, &R::throttle),
            integer(21, &R::fullscreenbrightness),
            text(22, &R::effect),
            integer(23, &R::screenaspecth),
            integer(24, &R::screenaspectv),
            flag(25, &R::rotate),
            flag(26, &R::ror),
            flag(27, &R::rol),
            flag(28, &R::flipx),
            flag(29, &R::flipy),
            integer(30, &R::debugresolutionw),
            integer(31, &R::debugresolutionh),
            real(32, &R::gamma),
            flag(33, &R::antialias),
            real(34, &R::beamrange),
            integer(35, &R::flicker),
            flag(36, &R::translucency),
            flag(37, &R::hotrodse),
            flag(38, &R::hotrod),
            flag(39, &R::mouse),
            flag(40, &R::joystick),
            flag(56, &R::lightgun),
            flag(57, &R::steadykey),
            text(58, &R::ctrlr),
            integer(41, &R::samplerate),
            flag(42, &R::samples),
            flag(43, &R::resamplefilter),
            integer(44, &R::volume),
            flag(45, &R::artwork),
            flag(46, &R::cheat),
            flag(47, &R::debug),
            flag(50, &R::log),
            flag(kUseDefaultKey, &R::usedefault),
            text(48, &R::recordfile),
            text(49, &R::playbackfile),
            integer_in(52, &R::recordplaybackmode, 0, 2),
            text_lines(53, &R::additionalparameters),
            integer_in(54, &R::dossoundcard, 0, 7),
            strict_flag(55, &R::disablemameparameters),
            flag(59, &R::skipdisclaimer),
            flag(60, &R::skipgameinfo),
            flag(61, &R::minimize),
        });
    return format;
}

// The name a load or a use-default test looks for: up to the first blank,
// then up to the first ".zip" (letter case counts there).
std::string options_name(std::string_view gameName) {
    // E.g. "pacman.zip extra" gives "pacman.zip" and then "pacman"; "Game.ZIP" keeps its extension
    // because this search is case-sensitive.
    std::string n(gameName.substr(0, gameName.find(' ')));
    const auto zip = n.find(".zip");
    if (zip != std::string::npos) n.resize(zip);
    return n;
}

// A name that can be a file in TAVCFG: not empty and no way out of the folder.
bool usable_file_name(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// The existing options file of `n`, found ignoring case.
std::optional<std::string> existing_options_file(const Context& ctx, std::string_view n) {
    if (!usable_file_name(n)) return std::nullopt;
    const std::string path = ctx.tavcfg() + std::string(n) + ".txt";
    if (!platform::file_exists(path)) return std::nullopt;
    return platform::find_existing(path);
}

// The stored file name of a game's set: trimmed, a short extension dropped.
std::string saved_name(std::string_view gameName) {
    return strip_short_extension(gameName);
}

}  // namespace

void set_factory_default_game_values(ooptionsrec& rec) {
    rec = ooptionsrec{};
}

void set_factory_default_game_values(Context& ctx) {
    set_factory_default_game_values(ctx.mameOptions.options);
}

std::string mame_options_text(const ooptionsrec& rec) {
    return options_format().text(rec);
}

bool read_mame_options_text(std::string_view fileText, ooptionsrec& rec) {
    return options_format().read(fileText, rec);
}

void load_mame_game_settings(Context& ctx, std::string_view gameName) {
    MameOptionsState& state = ctx.mameOptions;
    std::string n = options_name(gameName);
    // A game without its own file falls back to the default set's key; file can still be nullopt
    // after that.
    auto file = existing_options_file(ctx, n);
    if (!file) {
        n = kDefaultOptionsKey;
        file = existing_options_file(ctx, n);
    }
    // An empty key: the record already holds default values.
    if (equals_ignore_case(n, kDefaultOptionsKey) && state.loadedKey.empty()) return;
    // The ".zip" form matches too; e.g. a loadedKey of "pacman.zip" counts as loaded for "pacman".
    if (equals_ignore_case(state.loadedKey, n) || equals_ignore_case(state.loadedKey, n + ".zip"))
        return;

    // Reset first so keys the file lacks keep factory values; the file is read into a copy, so a
    // failed read leaves only factory defaults.
    set_factory_default_game_values(state.options);
    if (file) {
        if (auto content = read_text_file(*file)) {
            ooptionsrec read = state.options;
            if (read_mame_options_text(*content, read)) state.options = std::move(read);
        }
    }
    // Set even when no file was found or the read failed, so the next call for the same name does
    // not try again.
    state.loadedKey = n;
}

bool save_mame_game_settings(Context& ctx, std::string_view gameName) {
    if (ctx.flags.readonlymode) return false;
    // Unlike loading, the name only loses its short extension; tavcfg_file reuses an existing case
    // variant, so that file is replaced rather than a second one made.
    const std::string name = saved_name(gameName);
    if (!usable_file_name(name)) return false;
    return platform::replace_file_atomically(tavcfg_file(ctx, name + ".txt"),
                                             mame_options_text(ctx.mameOptions.options));
}

bool does_mame_game_use_default_settings(const Context& ctx, std::string_view gameName) {
    try {
        // Also true for a missing or unreadable file, a wrong header, or no key-51 line; only a
        // thrown exception answers false.
        if (gameName.empty() || gameName == kDefaultOptionsKey) return true;
        const auto file = existing_options_file(ctx, options_name(gameName));
        if (!file) return true;
        const auto content = read_text_file(*file);
        if (!content) return true;
        LineReader reader(*content);
        std::string line;
        if (!reader.next(line) || line != kGameOptionsHeader) return true;
        while (reader.next(line)) {
            const auto value = keyed::parse_line(options_format().shape(), line);
            if (!value || value->key != kUseDefaultKey) continue;
            // Strict here, unlike the loader: "y" does not count.
            return value->value == "Y";
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool remove_mame_game_settings(Context& ctx, std::string_view gameName, std::string_view newKey) {
    // Set before any check, so even a refused removal changes which set counts as loaded.
    ctx.mameOptions.loadedKey = std::string(newKey);
    const std::string name = saved_name(gameName);
    // The default set is never a game's own set.
    if (ctx.flags.readonlymode || !usable_file_name(name) ||
        equals_ignore_case(name, kDefaultOptionsKey))
        return false;
    const auto file = platform::find_existing(ctx.tavcfg() + name + ".txt");
    // True only when the file existed and its removal succeeded.
    return file && platform::file_exists(*file) && platform::remove_file(*file);
}

void select_mame_game_settings(Context& ctx, std::string_view gameName) {
    load_mame_game_settings(ctx, gameName);
    // The default set is loaded over a game's set that asks for it, and loadedKey becomes the
    // default key.
    if (ctx.mameOptions.options.usedefault) load_mame_game_settings(ctx, kDefaultOptionsKey);
}

void choose_mame_options_for_launch(Context& ctx, std::string_view gameFile) {
    const std::string& key = ctx.mameOptions.loadedKey;
    // Nothing to do when the game uses defaults and the default set, or nothing, is loaded.
    if (does_mame_game_use_default_settings(ctx, gameFile) &&
        (key == kDefaultOptionsKey || key.empty()))
        return;
    // The full file name is compared; e.g. "pacman.zip" against a loaded "pacman" calls the load,
    // which then returns early through its ".zip" check.
    if (!equals_ignore_case(key, gameFile)) load_mame_game_settings(ctx, gameFile);
    if (ctx.mameOptions.options.usedefault) load_mame_game_settings(ctx, kDefaultOptionsKey);
}

}  // namespace tav
