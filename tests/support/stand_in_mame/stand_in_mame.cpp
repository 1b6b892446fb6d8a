// A stand-in for MAME in the tests, answering as MAME 0.251 does: it knows
// the options of that release's -showconfig, refuses any other with
// "Error: unknown option: -x" and status 6, answers -showconfig,
// -showusage, -listxml and -verifyroms, and records a game run.
//
// Environment:
//   STANDIN_MAME_OLD=1        an old MAME instead: it takes every option,
//                             answers -listinfo and -verifysets, and refuses
//                             -showconfig, -showusage, -listxml, -verifyroms
//   STANDIN_MAME_LISTXML      file printed for -listxml (a small list if unset)
//   STANDIN_MAME_LISTINFO     file printed for -listinfo (a small list if unset)
//   STANDIN_MAME_ROMPATH      rompath shown by -showconfig
//   STANDIN_MAME_SNAPSHOTS    snapshot_directory shown by -showconfig
//   STANDIN_MAME_RECORD       a game run writes its arguments here, one
//                             "arg=" line each (written whole, then renamed)
//   STANDIN_MAME_EXIT         status of a game run (0 if unset)
//   STANDIN_MAME_STDERR       text a game run prints on its error output
//   STANDIN_MAME_SLEEP_MS     a game run, -listxml and -verifyroms wait this
//                             long before ending
//   STANDIN_MAME_ASKED        -showconfig and -showusage (answered or not)
//                             each add a line with their name to this file
//   STANDIN_MAME_COMMANDS     every command (-listxml, -listinfo, -verifyroms
//                             ...) adds a line with its name, also a refused one
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kShowConfig =
#include "mame0251_showconfig.inc"
    ;

// Options shown as 0 or 1 that take a number rather than being switches.
const std::set<std::string> kNumberOptions = {
    "frameskip",   "seconds_to_run", "volume",
    "numscreens",  "autoboot_delay", "debugger_font_size",
    "watchdog",    "pa_latency",     "beam_intensity_weight",
    "refreshspeed"};

const std::set<std::string> kCommands = {"showconfig", "showusage", "listxml", "verifyroms",
                                         "listfull",   "version",   "help",    "validate"};
const std::set<std::string> kOldCommands = {"listinfo", "verifysets"};

const char* const kListXml = R"XML(<?xml version="1.0"?>
<!DOCTYPE mame [
<!ELEMENT mame (machine+)>
]>

<mame build="0.251 (unknown)" debug="no" mameconfig="10">
	<machine name="neogeo" sourcefile="snk/neogeo.cpp" isbios="yes">
		<description>Neo-Geo MV-6F</description>
		<year>1990</year>
		<manufacturer>SNK</manufacturer>
		<driver status="good" emulation="good" savestate="supported"/>
	</machine>
	<machine name="pacman" sourcefile="pacman/pacman.cpp" romof="puckman" cloneof="puckman">
		<description>Pac-Man (Midway)</description>
		<year>1980</year>
		<manufacturer>Namco (Midway license)</manufacturer>
		<driver status="good" emulation="good" savestate="supported"/>
	</machine>
	<machine name="puckman" sourcefile="pacman/pacman.cpp">
		<description>Puck Man (Japan set 1)</description>
		<year>1980</year>
		<manufacturer>Namco</manufacturer>
		<driver status="good" emulation="good" savestate="supported"/>
	</machine>
	<machine name="z80" sourcefile="src/devices/cpu/z80/z80.cpp" isdevice="yes" runnable="no">
		<description>Zilog Z80</description>
	</machine>
</mame>
)XML";

const char* const kListInfo = R"INFO(game (
	name puckman
	description "Puck Man (Japan set 1)"
	year 1980
	manufacturer "Namco"
	history "A maze game.\n\nEat every dot."
	driver ( status good color good sound good )
)

game (
	name pacman
	cloneof puckman
	romof puckman
	description "Pac-Man (Midway)"
	year 1980
	manufacturer "Namco (Midway license)"
	driver ( status good color good sound good )
)
)INFO";

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool old_mame() {
    return env("STANDIN_MAME_OLD") == "1";
}

void pause_if_asked() {
    const std::string ms = env("STANDIN_MAME_SLEEP_MS");
    if (!ms.empty()) ::usleep(static_cast<useconds_t>(std::stoul(ms) * 1000));
}

// Option name -> takes a value.
std::map<std::string, bool> known_options() {
    std::map<std::string, bool> options;
    std::istringstream in(kShowConfig);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name, value;
        words >> name >> value;
        const bool isSwitch = (value == "0" || value == "1") && !kNumberOptions.count(name);
        options[name] = !isSwitch;
        if (isSwitch) options["no" + name] = false;
    }
    return options;
}

std::string show_config() {
    std::string text = kShowConfig;
    const auto replace_value = [&](const std::string& key, const std::string& value) {
        if (value.empty()) return;
        const auto at = text.find("\n" + key + " ");
        if (at == std::string::npos) return;
        const auto start = text.find_first_not_of(' ', at + key.size() + 2);
        const auto end = text.find('\n', start);
        text.replace(start, end - start, value);
    };
    replace_value("rompath", env("STANDIN_MAME_ROMPATH"));
    replace_value("snapshot_directory", env("STANDIN_MAME_SNAPSHOTS"));
    return text;
}

bool print_file_or(const std::string& path, const char* fallback) {
    if (path.empty()) {
        std::cout << fallback;
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::cout << in.rdbuf();
    return true;
}

// Every ".zip" in the folders of a ";"-separated path, by set name.
std::vector<std::string> sets_in(const std::string& rompath) {
    std::vector<std::string> sets;
    std::istringstream folders(rompath);
    std::string folder;
    while (std::getline(folders, folder, ';')) {
        DIR* d = ::opendir(folder.c_str());
        if (!d) continue;
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.substr(name.size() - 4) == ".zip")
                sets.push_back(name.substr(0, name.size() - 4));
        }
        ::closedir(d);
    }
    std::sort(sets.begin(), sets.end());
    sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
    return sets;
}

// A set named "bad..." is bad, "best..." best available, any other good.
// A clone known from the parent's archive is reported too, as MAME does
// for every set it can check.
int verify(const std::string& rompath) {
    int found = 0, ok = 0;
    const auto report = [&](const std::string& set, const std::string& parent) {
        ++found;
        const std::string head = "romset " + set + (parent.empty() ? "" : " [" + parent + "]");
        if (set.rfind("bad", 0) == 0) {
            std::cout << set << "        : " << set << ".1 (4096 bytes) - NOT FOUND\n";
            std::cout << head << " is bad\n";
        } else if (set.rfind("best", 0) == 0) {
            std::cout << head << " is best available\n";
            ++ok;
        } else {
            std::cout << head << " is good\n";
            ++ok;
        }
    };
    for (const auto& set : sets_in(rompath)) {
        report(set, "");
        if (set == "puckman") report("pacman", "puckman");
    }
    pause_if_asked();
    std::cout << found << " romsets found, " << ok << " were OK.\n";
    return found > 0 && ok < found ? 2 : 0;
}

int unknown(const std::string& arg) {
    std::cerr << "Error: unknown option: " << arg << "\n";
    return 6;
}

}  // namespace

int main(int argc, char** argv) {
    const bool old = old_mame();
    const auto options = known_options();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string command, rompath = env("STANDIN_MAME_ROMPATH");
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() < 2 || a[0] != '-') continue;
        const std::string name = a.substr(1);
        if (kCommands.count(name) || kOldCommands.count(name)) {
            const std::string commands = env("STANDIN_MAME_COMMANDS");
            if (!commands.empty())
                std::ofstream(commands, std::ios::binary | std::ios::app) << name << '\n';
            const std::string asked = env("STANDIN_MAME_ASKED");
            if (!asked.empty() && (name == "showconfig" || name == "showusage"))
                std::ofstream(asked, std::ios::binary | std::ios::app) << name << '\n';
            const bool modernOnly = name == "showconfig" || name == "showusage" ||
                                    name == "listxml" || name == "verifyroms";
            if (old ? modernOnly : kOldCommands.count(name) > 0) return unknown(a);
            command = name;
            continue;
        }
        const auto it = options.find(name);
        if (it == options.end()) {
            if (old) continue;
            return unknown(a);
        }
        if (it->second && i + 1 < args.size()) {
            if (name == "rompath") rompath = args[i + 1];
            ++i;
        }
    }
    if (command == "showconfig") {
        std::cout << show_config();
        return 0;
    }
    if (command == "showusage") {
        std::cout << "Usage:  mame [machine] [media] [software] [options]\n\nOptions:\n\n";
        for (const auto& [name, value] : options)
            if (name.rfind("no", 0) != 0 || !options.count(name.substr(2)))
                std::cout << "-" << name << "   " << name << "\n";
        return 0;
    }
    if (command == "listxml") {
        pause_if_asked();
        return print_file_or(env("STANDIN_MAME_LISTXML"), kListXml) ? 0 : 1;
    }
    if (command == "listinfo")
        return print_file_or(env("STANDIN_MAME_LISTINFO"), kListInfo) ? 0 : 1;
    if (command == "verifyroms" || command == "verifysets") return verify(rompath);

    const std::string record = env("STANDIN_MAME_RECORD");
    if (!record.empty()) {
        const std::string part = record + ".part";
        {
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            for (const auto& a : args) out << "arg=" << a << '\n';
        }
        std::rename(part.c_str(), record.c_str());
    }
    std::cerr << env("STANDIN_MAME_STDERR");
    pause_if_asked();
    const std::string status = env("STANDIN_MAME_EXIT");
    return status.empty() ? 0 : std::atoi(status.c_str());
}
