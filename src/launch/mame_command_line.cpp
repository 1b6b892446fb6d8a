#include "launch/mame_command_line.h"

#include <initializer_list>
#include <optional>

#include "config/config_files.h"
#include "config/mame_options.h"
#include "config/mame_program.h"
#include "core/text.h"
#include "launch/command_line_split.h"
#include "launch/launcher.h"
#include "platform/platform.h"

namespace tav {

namespace {

// Collects the items, each followed by one space.
class ItemBuffer {
public:
    void add(std::string_view item) {
        text_ += item;
        text_ += ' ';
    }
    void pair(std::string_view name, bool set) {
        add(std::string(set ? "-" : "-no") + std::string(name));
    }
    void only_if(bool set, std::string_view item) {
        if (set) add(item);
    }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

std::string num(int value) {
    return std::to_string(value);
}

// A value as one argument: the real paths here may hold blanks that the
// short names of the original system never had, so such a value is quoted.
// An empty value stays empty.
std::string value(std::string_view text) {
    return text.empty() ? std::string() : quote_argument(text);
}

// The short form of an existing file or folder: absolute, real, empty when
// it is missing (the item is then left out).
std::string short_form(const Context& ctx, std::string_view path, bool folder) {
    const std::string stored = trim(path);
    if (stored.empty()) return {};
    const std::string absolute = resolve_path(ctx, stored);
    if (folder ? !platform::folder_exists(absolute) : !platform::file_exists(absolute)) return {};
    std::string shortPath = platform::short_path(absolute);
    if (folder && !shortPath.empty() && shortPath.back() != platform::kSep)
        shortPath += platform::kSep;
    return shortPath;
}

// Recording and playback need a name, and "NONE" means none.
bool usable_input_file(std::string_view name) {
    const std::string t = trim(name);
    return !t.empty() && upper(t) != "NONE";
}

void additional_lines(ItemBuffer& out, const ooptionsrec& o) {
    for (const std::string& line : o.additionalparameters) {
        const std::string t = trim(line);
        if (!t.empty()) out.add(t);
    }
}

void file_item(ItemBuffer& out, const Context& ctx, std::string_view switchName,
               std::string_view path) {
    const std::string s = short_form(ctx, path, false);
    if (!s.empty()) out.add(std::string(switchName) + " " + value(s));
}

bool standard_dialect(ItemBuffer& out, const Context& ctx, const ooptionsrec& o) {
    const Settings& s = ctx.settings;
    file_item(out, ctx, "-history_file", s.historyfile);
    file_item(out, ctx, "-mameinfo_file", s.mameinfofile);
    file_item(out, ctx, "-cheat_file", s.cheatfile);
    out.add(o.sound ? "-sound" : "-nosound");
    out.add(o.window ? "-window" : "-nowindow");
    out.add(o.directdraw ? "-dd" : "-nodd");
    out.add("-fs " + num(o.frameskip));
    out.pair("afs", o.autoframeskip);
    out.pair("waitvsync", o.waitvsync);
    out.pair("triplebuffer", o.triplebuffer);
    if (o.resolutionx != 0 || o.resolutiony != 0 || o.resolutiondepth != 0)
        out.add("-r " + num(o.resolutionx) + "x" + num(o.resolutiony) + "x" +
                num(o.resolutiondepth));
    else
        out.add("-r auto");
    out.add("-refresh " + num(o.refresh));
    out.pair("sl", o.scanlines);
    out.pair("switchres", o.switchres);
    out.pair("switchbpp", o.switchbpp);
    out.pair("maximize", o.maximize);
    out.pair("ka", o.keepaspect);
    out.pair("matchrefresh", o.matchrefresh);
    out.pair("syncrefresh", o.syncrefresh);
    out.pair("throttle", o.throttle);
    out.add("-fsb " + num(o.fullscreenbrightness));
    out.add("-effect " + value(trim(o.effect)));
    out.add("-screen_aspect " + num(o.screenaspecth) + ":" + num(o.screenaspectv));
    out.pair("norotate", o.rotate);
    out.pair("ror", o.ror);
    out.pair("rol", o.rol);
    out.pair("flipx", o.flipx);
    out.pair("flipy", o.flipy);
    out.add("-dr " + num(o.debugresolutionw) + "x" + num(o.debugresolutionh));
    out.add("-gamma " + whole_number_text(o.gamma));
    out.pair("aa", o.antialias);
    out.add("-beam " + whole_number_text(o.beamrange));
    out.add("-flicker " + num(o.flicker));
    out.pair("tl", o.translucency);
    out.pair("mouse", o.mouse);
    out.pair("joy", o.joystick);
    out.only_if(o.lightgun, "-gun");
    out.only_if(o.steadykey, "-steadykey");
    if (!trim(o.ctrlr).empty()) out.add("-ctrlr " + value(trim(o.ctrlr)));
    out.add("-sr " + num(o.samplerate));
    out.pair("samples", o.samples);
    out.pair("resamplefilter", o.resamplefilter);
    out.add("-vol " + num(o.volume));
    out.pair("art", o.artwork);
    out.pair("c", o.cheat);
    out.pair("debug", o.debug);
    out.pair("log", o.log);
    out.only_if(o.skipdisclaimer, "-skip_disclaimer");
    out.only_if(o.skipgameinfo, "-skip_gameinfo");
    if (o.recordplaybackmode == 1 && usable_input_file(o.recordfile))
        out.add("-rec " + value(trim(o.recordfile)));
    if (o.recordplaybackmode == 2 && usable_input_file(o.playbackfile))
        out.add("-pb " + value(trim(o.playbackfile)));
    return o.window;
}

// The standard dialect's items as a MAME that answers takes them: each in
// today's form when this MAME knows it (the first known of its names), else
// in the form the standard dialect writes when it knows that, else left out.
class ModernItems {
public:
    ModernItems(ItemBuffer& out, const MameProgramAnswer& mame) : out_(out), mame_(mame) {}

    // The first name of `names` this MAME takes with a value; "" for none.
    std::string value_name(std::initializer_list<std::string_view> names) const {
        for (std::string_view n : names)
            if (mame_.knows_value(n)) return std::string(n);
        return {};
    }
    std::string switch_name(std::initializer_list<std::string_view> names) const {
        for (std::string_view n : names)
            if (mame_.knows_switch(n)) return std::string(n);
        return {};
    }
    // An empty value is left out with its option: MAME would take the next
    // item as the value.
    void value(std::initializer_list<std::string_view> names, std::string_view v) {
        const std::string n = value_name(names);
        if (!n.empty() && !v.empty()) out_.add("-" + n + " " + std::string(v));
    }
    void pair(std::initializer_list<std::string_view> names, bool set) {
        const std::string n = switch_name(names);
        if (!n.empty()) out_.pair(n, set);
    }
    void only_if(bool set, std::initializer_list<std::string_view> names) {
        const std::string n = switch_name(names);
        if (set && !n.empty()) out_.add("-" + n);
    }

private:
    ItemBuffer& out_;
    const MameProgramAnswer& mame_;
};

bool modern_dialect(ItemBuffer& out, const Context& ctx, const ooptionsrec& o,
                    const MameProgramAnswer& mame) {
    const Settings& s = ctx.settings;
    ModernItems items(out, mame);
    const auto file = [&](std::string_view name, std::string_view path) {
        const std::string f = short_form(ctx, path, false);
        if (!f.empty()) items.value({name}, value(f));
    };
    file("history_file", s.historyfile);
    file("mameinfo_file", s.mameinfofile);
    file("cheat_file", s.cheatfile);
    // Today "-sound" names the sound system ("auto" or "none"): as a bare
    // switch it would take the next item as its value.
    if (mame.knows_switch("sound"))
        out.pair("sound", o.sound);
    else if (mame.knows_value("sound"))
        out.add(o.sound ? "-sound auto" : "-sound none");
    bool windowed = false;
    if (mame.knows_switch("window")) {
        out.pair("window", o.window);
        windowed = o.window;
    }
    items.pair({"dd"}, o.directdraw);
    items.value({"frameskip", "fs"}, num(o.frameskip));
    items.pair({"autoframeskip", "afs"}, o.autoframeskip);
    items.pair({"waitvsync"}, o.waitvsync);
    items.pair({"triplebuffer"}, o.triplebuffer);
    const bool resolutionSet = o.resolutionx != 0 || o.resolutiony != 0 || o.resolutiondepth != 0;
    const bool refreshKnown = mame.knows_value("refresh");
    if (mame.knows_value("resolution")) {
        // Today's form has no colour depth; the refresh rate follows an "@"
        // when MAME has no option of its own for it.
        std::string r = "auto";
        if (resolutionSet) {
            r = num(o.resolutionx) + "x" + num(o.resolutiony);
            if (!refreshKnown && o.refresh > 0) r += "@" + num(o.refresh);
        }
        out.add("-resolution " + r);
    } else if (mame.knows_value("r")) {
        out.add(resolutionSet ? "-r " + num(o.resolutionx) + "x" + num(o.resolutiony) + "x" +
                                    num(o.resolutiondepth)
                              : std::string("-r auto"));
    }
    if (refreshKnown) out.add("-refresh " + num(o.refresh));
    items.pair({"sl"}, o.scanlines);
    items.pair({"switchres"}, o.switchres);
    items.pair({"switchbpp"}, o.switchbpp);
    items.pair({"maximize"}, o.maximize);
    items.pair({"keepaspect", "ka"}, o.keepaspect);
    items.pair({"matchrefresh"}, o.matchrefresh);
    items.pair({"syncrefresh"}, o.syncrefresh);
    items.pair({"throttle"}, o.throttle);
    items.value({"fsb"}, num(o.fullscreenbrightness));
    items.value({"effect"}, value(trim(o.effect)));
    items.value({"aspect", "screen_aspect"}, num(o.screenaspecth) + ":" + num(o.screenaspectv));
    // The old "-norotate" switch is today the "no" form of "-rotate": the
    // Rotate box still writes -norotate, a clear box -rotate.
    if (mame.knows_switch("rotate"))
        out.add(o.rotate ? "-norotate" : "-rotate");
    else
        items.pair({"norotate"}, o.rotate);
    items.pair({"ror"}, o.ror);
    items.pair({"rol"}, o.rol);
    items.pair({"flipx"}, o.flipx);
    items.pair({"flipy"}, o.flipy);
    items.value({"dr"}, num(o.debugresolutionw) + "x" + num(o.debugresolutionh));
    items.value({"gamma"}, whole_number_text(o.gamma));
    items.pair({"aa"}, o.antialias);
    // Today's vector beam has a least and a greatest width.
    if (mame.knows_value("beam_width_min") && mame.knows_value("beam_width_max")) {
        out.add("-beam_width_min " + whole_number_text(o.beamrange));
        out.add("-beam_width_max " + whole_number_text(o.beamrange));
    } else {
        items.value({"beam"}, whole_number_text(o.beamrange));
    }
    items.value({"flicker"}, num(o.flicker));
    items.pair({"tl"}, o.translucency);
    items.pair({"mouse"}, o.mouse);
    items.pair({"joystick", "joy"}, o.joystick);
    items.only_if(o.lightgun, {"lightgun", "gun"});
    items.only_if(o.steadykey, {"steadykey"});
    if (!trim(o.ctrlr).empty()) items.value({"ctrlr"}, value(trim(o.ctrlr)));
    items.value({"samplerate", "sr"}, num(o.samplerate));
    items.pair({"samples"}, o.samples);
    items.pair({"resamplefilter"}, o.resamplefilter);
    items.value({"volume", "vol"}, num(o.volume));
    items.pair({"art"}, o.artwork);
    items.pair({"cheat", "c"}, o.cheat);
    items.pair({"debug"}, o.debug);
    items.pair({"log"}, o.log);
    items.only_if(o.skipdisclaimer, {"skip_disclaimer"});
    items.only_if(o.skipgameinfo, {"skip_gameinfo"});
    if (o.recordplaybackmode == 1 && usable_input_file(o.recordfile))
        items.value({"record", "rec"}, value(trim(o.recordfile)));
    if (o.recordplaybackmode == 2 && usable_input_file(o.playbackfile))
        items.value({"playback", "pb"}, value(trim(o.playbackfile)));
    return windowed;
}

// What the MAME program that will run answers about itself; nullopt for a
// DOS or MAME32 build, a program that is not there, and one that does not
// answer (the dialect of its name then stands).
std::optional<MameProgramAnswer> modern_mame(const Context& ctx, std::string_view programName) {
    if (mame_dialect(programName) != MameDialect::Standard) return std::nullopt;
    const std::string program =
        find_program_file(resolve_path(ctx, trim(ctx.settings.mamefolder)), programName);
    if (program.empty() || !platform::is_executable_file(program)) return std::nullopt;
    MameProgramAnswer answer = ask_mame_program(ctx, program);
    if (!answer.answered) return std::nullopt;
    return answer;
}

void dos_dialect(ItemBuffer& out, const ooptionsrec& o) {
    out.add("-soundcard " + num(o.dossoundcard));
    if (o.frameskip > 0) out.add("-frameskip " + num(o.frameskip));
    // The depth decides too, but DOS builds take no depth.
    if (o.resolutionx != 0 || o.resolutiony != 0 || o.resolutiondepth != 0)
        out.add("-resolution " + num(o.resolutionx) + "x" + num(o.resolutiony));
    out.pair("scanlines", o.scanlines);
    out.only_if(!o.rotate, "-norotate");
    out.only_if(o.ror, "-ror");
    out.only_if(o.rol, "-rol");
    out.only_if(o.flipx, "-flipx");
    out.only_if(o.flipy, "-flipy");
    out.pair("mouse", o.mouse);
    out.only_if(o.joystick, "-joy auto");
    out.only_if(o.cheat, "-cheat");
    out.only_if(o.debug, "-debug");
    out.only_if(o.log, "-log");
    if (o.recordplaybackmode == 1 && usable_input_file(o.recordfile))
        out.add("-record " + value(trim(o.recordfile)));
    if (o.recordplaybackmode == 2 && usable_input_file(o.playbackfile))
        out.add("-playback " + value(trim(o.playbackfile)));
}

MameParameters build(const Context& ctx, std::string_view programName, std::string_view gameFile,
                     std::string_view romFolder) {
    const ooptionsrec& o = ctx.mameOptions.options;
    ItemBuffer out;
    MameParameters result;
    out.add(value(gameFile));
    if (o.disablemameparameters) {
        additional_lines(out, o);
        result.parameters = out.take();
        return result;
    }
    const std::string roms = short_form(ctx, romFolder, true);
    if (!roms.empty()) out.add(ctx.settings.rompathcommand + " " + value(roms));
    switch (mame_dialect(programName)) {
        case MameDialect::Standard:
            if (const auto mame = modern_mame(ctx, programName)) {
                result.modern = true;
                result.windowed = modern_dialect(out, ctx, o, *mame);
            } else {
                result.windowed = standard_dialect(out, ctx, o);
            }
            break;
        case MameDialect::Dos:
            dos_dialect(out, o);
            break;
        case MameDialect::Mame32:
            out.pair("mouse", o.mouse);
            break;
    }
    additional_lines(out, o);
    result.parameters = out.take();
    return result;
}

}  // namespace

MameDialect mame_dialect(std::string_view programName) {
    const std::string name = upper(programName);
    if (name.find("DMAME") != std::string::npos) return MameDialect::Dos;
    if (name.find("MAME32") != std::string::npos) return MameDialect::Mame32;
    return MameDialect::Standard;
}

MameParameters calculate_mame_parameters(const Context& ctx, std::string_view programName,
                                         std::string_view gameFile, std::string_view romFolder) {
    try {
        return build(ctx, programName, gameFile, romFolder);
    } catch (...) {
        return {};
    }
}

}  // namespace tav
