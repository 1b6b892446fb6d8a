#include "launch/mame_command_line.h"

#include "config/config_files.h"
#include "config/mame_options.h"
#include "core/text.h"
#include "launch/command_line_split.h"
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
            result.windowed = standard_dialect(out, ctx, o);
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
