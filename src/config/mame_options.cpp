#include "config/mame_options.h"

#include <array>
#include <optional>
#include <string>

#include "config/config_files.h"
#include "config/registry.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tav {

namespace {

constexpr int kParameterLineKey = 53;
constexpr int kUseDefaultKey = 51;
constexpr int kRecordPlaybackKey = 52;
constexpr int kSoundCardKey = 54;

enum class Kind { Flag, StrictFlag, Integer, Real, Text };

// One key of the options file and the field it fills.
struct Field {
    int key;
    Kind kind;
    bool ooptionsrec::*flag = nullptr;
    int ooptionsrec::*integer = nullptr;
    double ooptionsrec::*real = nullptr;
    std::string ooptionsrec::*text = nullptr;
};

constexpr Field flag(int key, bool ooptionsrec::*m) {
    return {key, Kind::Flag, m};
}
constexpr Field strict(int key, bool ooptionsrec::*m) {
    return {key, Kind::StrictFlag, m};
}
constexpr Field integer(int key, int ooptionsrec::*m) {
    return {key, Kind::Integer, nullptr, m};
}
constexpr Field real(int key, double ooptionsrec::*m) {
    return {key, Kind::Real, nullptr, nullptr, m};
}
constexpr Field text(int key, std::string ooptionsrec::*m) {
    return {key, Kind::Text, nullptr, nullptr, nullptr, m};
}

using R = ooptionsrec;

// Every key but 53 (the additional lines), in the order the file is written.
constexpr std::array kFields = {
    strict(1, &R::sound),
    strict(2, &R::window),
    strict(3, &R::directdraw),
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
    flag(51, &R::usedefault),
    text(48, &R::recordfile),
    text(49, &R::playbackfile),
    integer(52, &R::recordplaybackmode),
    // the key-53 lines go here
    integer(54, &R::dossoundcard),
    strict(55, &R::disablemameparameters),
    flag(59, &R::skipdisclaimer),
    flag(60, &R::skipgameinfo),
    flag(61, &R::minimize),
};

const Field* field_of(int key) {
    for (const Field& f : kFields)
        if (f.key == key) return &f;
    return nullptr;
}

void store(const Field& f, const std::string& value, ooptionsrec& rec) {
    switch (f.kind) {
        case Kind::StrictFlag:
            // An empty value keeps what the field holds.
            if (!value.empty()) rec.*f.flag = value == "Y";
            break;
        case Kind::Flag:
            rec.*f.flag = yes_no(value);
            break;
        case Kind::Integer:
            rec.*f.integer = text_to_number(value);
            break;
        case Kind::Real:
            rec.*f.real = text_to_real(value);
            break;
        case Kind::Text:
            rec.*f.text = value;
            break;
    }
}

std::string value_text(const Field& f, const ooptionsrec& rec) {
    switch (f.kind) {
        case Kind::StrictFlag:
        case Kind::Flag:
            return yn(rec.*f.flag);
        case Kind::Integer:
            return std::to_string(rec.*f.integer);
        case Kind::Real:
            return whole_number_text(rec.*f.real);
        case Kind::Text:
            return rec.*f.text;
    }
    return {};
}

void add_line(std::string& out, std::string_view line) {
    out += one_line(line);
    out += "\r\n";
}

// The name a load or a use-default test looks for: up to the first blank,
// then up to the first ".zip" (letter case counts there).
std::string options_name(std::string_view gameName) {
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
    std::string out;
    add_line(out, kGameOptionsHeader);
    for (const Field& f : kFields) {
        add_line(out, std::to_string(f.key) + "," + value_text(f, rec));
        if (f.key == kRecordPlaybackKey) {
            for (const std::string& p : rec.additionalparameters)
                if (!trim(p).empty()) add_line(out, std::to_string(kParameterLineKey) + "," + p);
        }
    }
    return out;
}

bool read_mame_options_text(std::string_view fileText, ooptionsrec& rec) {
    LineReader reader(fileText);
    std::string line;
    if (!reader.next(line) || line != kGameOptionsHeader) return false;
    while (reader.next(line)) {
        const auto comma = line.find(',');
        if (comma == std::string::npos) continue;
        const int key = text_to_number(std::string_view(line).substr(0, comma));
        const std::string value = trim(std::string_view(line).substr(comma + 1));
        if (key == kParameterLineKey) {
            if (!value.empty()) rec.additionalparameters.push_back(value);
            continue;
        }
        const Field* f = field_of(key);
        if (!f) continue;
        store(*f, value, rec);
        if (key == kRecordPlaybackKey && (rec.recordplaybackmode < 0 || rec.recordplaybackmode > 2))
            rec.recordplaybackmode = 0;
        if (key == kSoundCardKey && (rec.dossoundcard < 0 || rec.dossoundcard > 7))
            rec.dossoundcard = 0;
    }
    return true;
}

void load_mame_game_settings(Context& ctx, std::string_view gameName) {
    MameOptionsState& state = ctx.mameOptions;
    std::string n = options_name(gameName);
    auto file = existing_options_file(ctx, n);
    if (!file) {
        n = kDefaultOptionsKey;
        file = existing_options_file(ctx, n);
    }
    // An empty key: the record already holds default values.
    if (equals_ignore_case(n, kDefaultOptionsKey) && state.loadedKey.empty()) return;
    if (equals_ignore_case(state.loadedKey, n) || equals_ignore_case(state.loadedKey, n + ".zip"))
        return;

    set_factory_default_game_values(state.options);
    if (file) {
        if (auto content = read_text_file(*file)) {
            ooptionsrec read = state.options;
            if (read_mame_options_text(*content, read)) state.options = std::move(read);
        }
    }
    state.loadedKey = n;
}

bool save_mame_game_settings(Context& ctx, std::string_view gameName) {
    if (ctx.flags.readonlymode) return false;
    const std::string name = saved_name(gameName);
    if (!usable_file_name(name)) return false;
    return platform::replace_file_atomically(tavcfg_file(ctx, name + ".txt"),
                                             mame_options_text(ctx.mameOptions.options));
}

bool does_mame_game_use_default_settings(const Context& ctx, std::string_view gameName) {
    try {
        if (gameName.empty() || gameName == kDefaultOptionsKey) return true;
        const auto file = existing_options_file(ctx, options_name(gameName));
        if (!file) return true;
        const auto content = read_text_file(*file);
        if (!content) return true;
        LineReader reader(*content);
        std::string line;
        if (!reader.next(line) || line != kGameOptionsHeader) return true;
        while (reader.next(line)) {
            const auto comma = line.find(',');
            if (comma == std::string::npos) continue;
            if (text_to_number(std::string_view(line).substr(0, comma)) != kUseDefaultKey) continue;
            // Strict here, unlike the loader: "y" does not count.
            return trim(std::string_view(line).substr(comma + 1)) == "Y";
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool remove_mame_game_settings(Context& ctx, std::string_view gameName, std::string_view newKey) {
    ctx.mameOptions.loadedKey = std::string(newKey);
    const std::string name = saved_name(gameName);
    // The default set is never a game's own set.
    if (ctx.flags.readonlymode || !usable_file_name(name) ||
        equals_ignore_case(name, kDefaultOptionsKey))
        return false;
    const auto file = platform::find_existing(ctx.tavcfg() + name + ".txt");
    return file && platform::file_exists(*file) && platform::remove_file(*file);
}

void select_mame_game_settings(Context& ctx, std::string_view gameName) {
    load_mame_game_settings(ctx, gameName);
    if (ctx.mameOptions.options.usedefault) load_mame_game_settings(ctx, kDefaultOptionsKey);
}

void choose_mame_options_for_launch(Context& ctx, std::string_view gameFile) {
    const std::string& key = ctx.mameOptions.loadedKey;
    if (does_mame_game_use_default_settings(ctx, gameFile) &&
        (key == kDefaultOptionsKey || key.empty()))
        return;
    if (!equals_ignore_case(key, gameFile)) load_mame_game_settings(ctx, gameFile);
    if (ctx.mameOptions.options.usedefault) load_mame_game_settings(ctx, kDefaultOptionsKey);
}

}  // namespace tav
