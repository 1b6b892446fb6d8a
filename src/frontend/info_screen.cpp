/*
 * Produces the text of the program's information and user-guide screens and opens their links. The
 * guide is a list of lines built in order: a title, the MAME emulators from the known list, the
 * Full and Partial emulators when the list is not empty, then fixed paragraphs, each followed by
 * an empty line. Each InfoLink has a target and a failure message; open_info_link shows that
 * message through the context's dialogs whenever the opener does not report success. mame_age_line
 * formats the time elapsed since a fixed release moment.
 */
#include "frontend/info_screen.h"

namespace tav {

namespace {

// The singular is used only for exactly 1, so 0 gives "0 hours" and 1 gives "1 hour".
std::string plural(long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Appends "exename (description)" for each emulator whose category equals the given text exactly,
// in the list's order. When none match, nothing is added.
void add_emulators(std::vector<std::string>& out, const std::vector<KnownEmulator>& emulators,
                   std::string_view category) {
    for (const KnownEmulator& e : emulators)
        if (e.category == category) out.push_back(e.exename + " (" + e.description + ")");
}

// A paragraph and the empty line after it.
void add(std::vector<std::string>& out, std::initializer_list<const char*> lines) {
    for (const char* line : lines) out.emplace_back(line);
    out.emplace_back();
}

// The guide's fixed sections in display order. Each add call is one paragraph followed by an empty
// line, which keeps headings and their text separated by blank lines.
void add_fixed_sections(std::vector<std::string>& out) {
    add(out, {"Organising Your Emulators And Game/Rom Files: -"});
    add(out, {"Give each emulator a folder of its own and keep its games in the folders the",
              "emulator itself looks in (for M.A.M.E the folders of its rompath, for other",
              "emulators any folder you name in the emulator's settings). Tavrin.exe finds",
              "the emulators on your drives by the names of their programs when you click",
              "the Refresh button and choose \"Scan for new Emulators and Games\"; it then",
              "looks through every game folder of every emulator and lists all games in one",
              "grid. Screenshots are found in the emulator's snap, titles, flyers and similar",
              "folders when a picture carries the game's file name."});
    add(out, {"Adding New Emulators Manually: -"});
    add(out, {"Open the options window with the Options button and go to the emulator",
              "settings page. Add an emulator, choose its program file, the folders holding",
              "its games and pictures, the file types of its games, and the parameters that",
              "start a game. The parameters are a template in which these tags are replaced",
              "when a game starts:"});
    // The tag table is a single paragraph, so its aligned lines stay together without blank lines
    // between them.
    add(out, {"<gamedir>        the folder that holds the game file",
              "<gamename>       the game file's name with its extension",
              "<shortgamename>  the game file's name without its extension",
              "<picdir>         the emulator's first screenshot folder",
              "<SETENV>         a line beginning with it sets an environment variable",
              "                 (name=value) before the emulator starts",
              "<file association> hands the game file to the program your system opens",
              "                 files of its type with, instead of a command line"});
    add(out, {"Example: an emulator that takes the full path of the game file needs only",
              "\"<gamedir><gamename>\"; one that wants the name without its extension and a",
              "full-screen switch could take \"-fullscreen <shortgamename>\". A game can also",
              "have a batch file of its own in the emulator's batch folder, named after the",
              "game, which is run instead of the template unless the emulator is set to",
              "override batch files."});
    add(out, {"Importing Additional Game Data: -"});
    add(out, {"Right-click the grid and choose \"Import Additional Game Data\" to add genres,",
              "categories, drivers, resolutions, adult marks and more to your games. Tavrin.exe",
              "reads WizSort's wizsort.ini, TOSEC, GoodTools and RomCenter datafiles, and files",
              "of its own field format. The same import runs by itself after every rebuild for",
              "the files kept in the TAVCFG folder."});
    add(out, {"The field format is a plain text file. A line \"[emulator=NAME.EXE]\" (several",
              "program names may be given, separated by \";\") says whose games the following",
              "lines change. A field heading makes a field current, and each line after it",
              "reads game=value, the game being the file name without its extension. The",
              "fields are: [ROMDESC] [YEAR] [MANUFACTURER] [DATE] [CLONE] [WORKING]",
              "[PARENTROM] [GENRE] [CATEGORY] [DRIVER] [RESOLUTION] [VERADDED] [BIOS]",
              "[MATURE] [ROMSET]. An example file:"});
    // The example file, one line per entry.
    add(out, {"[emulator=NESTER.EXE]", "[GENRE]", "smb=Platform", "zelda=Adventure", "[MATURE]",
              "smb=N"});
    add(out, {"Tavrin.exe and M.A.M.E Emulators - Known Issues: -"});
    add(out, {"Games are listed from the game list that belongs to your M.A.M.E version. When",
              "you install a newer M.A.M.E, make a new game list from the options window so",
              "that new games get their names, years and makers. A game run in a window",
              "minimises Tavrin.exe while it runs, when the game's options ask for that.",
              "Some builds of M.A.M.E take their options in a different form; Tavrin.exe",
              "recognises the builds listed above and writes their command lines to suit."});
    add(out,
        {"*************************** Frequently Asked Questions ******************************"});
    add(out, {"How do I play a M.A.M.E game? Double-click it in the grid. When it has started,",
              "press \"5\" to insert a coin and \"1\" to start a one player game. \"Tab\" shows",
              "M.A.M.E's menu with further instructions, and Escape ends the game.",
              "Why does a game not start? Right-click it and choose \"Game Properties\" to see",
              "where Tavrin.exe looks for it, and check the emulator's settings."});
    add(out, {"ROM images are copies of the programs of real machines and are protected",
              "material: you may only use images of machines you own, and you must not",
              "obtain them from other people. M.A.M.E itself is free, but it must not be",
              "distributed together with ROM images, nor sold, nor put on a medium that",
              "carries ROM images. Please do not ask for ROM images.",
              "Please visit the website for further information."});
}

}  // namespace

// Uses the same kWebsiteAddress that info_link_target gives the Website link to open.
std::string website_line() {
    return std::string("Vist the ") + kVersionText + " website: " + kWebsiteAddress;
}

// Goes with the Search link, whose target is kSearchAddress.
std::string search_note_line() {
    return "Note: If the above website does not connect, try searching for \"Tavrin.exe\" via "
           "Google.";
}

// Shows the bare address; only the link target adds the mailto: prefix.
std::string email_line() {
    return std::string("Email (no ROM requests please): ") + kEmailAddress;
}

// Measures from the start of the current minute, so seconds never show. A time before the release
// gives an empty string.
std::string mame_age_line(std::chrono::system_clock::time_point now, std::string_view releaseText) {
    using namespace std::chrono;
    const auto since = floor<minutes>(now) - kMameFirstRelease;
    if (since < minutes{0}) return {};
    // Whole days of the difference: counting from the days' starts would
    // count a day too many between midday and the release's time of day.
    const auto d = floor<days>(since);
    // Hours and minutes are what remains after the whole days, so h is 0..23 and m is 0..59. 2
    // days, 5 hours and 7 minutes gives "~2 days, 5 hours and 7 mins ago."
    const auto h = floor<hours>(since - d);
    const auto m = floor<minutes>(since - d - h);
    // The line begins with the verb, so it continues text the caller puts before it.
    return "was first released " + std::string(releaseText) + " UTC+0100 = ~" +
           std::to_string(d.count()) + " days, " + plural(h.count(), "hour", "hours") + " and " +
           plural(m.count(), "min", "mins") + " ago.";
}

// Maps a link to the string handed to the opener. The email link gets a mailto: prefix so that it
// opens a mail program.
std::string info_link_target(InfoLink link) {
    switch (link) {
        case InfoLink::Website:
            return kWebsiteAddress;
        case InfoLink::Search:
            return kSearchAddress;
        case InfoLink::Email:
            return std::string("mailto:") + kEmailAddress;
        case InfoLink::Mame:
            return kMameAddress;
    }
    // Only a value outside the four named enumerators reaches here, and it gets an empty target.
    return {};
}

// The error text open_info_link shows when this link cannot be opened.
std::string info_link_failure(InfoLink link) {
    switch (link) {
        case InfoLink::Website:
            return "Unable to connect to the website, please connect manually using yourweb "
                   "browser.";
        case InfoLink::Search:
            return "Unable to connect to the Google website, please connect manually using "
                   "yourweb browser.";
        case InfoLink::Email:
            return "Unable to send email automatically, please do it manually.";
        case InfoLink::Mame:
            return "Unable to connect to the MAME website, please connect manually using yourweb "
                   "browser.";
    }
    return {};
}

// A missing opener, an exception from the opener, or any result other than Opened counts as
// failure. The link's message is then shown as an error dialog and false is returned.
bool open_info_link(Context& ctx, InfoLink link, const ShellOpener& open) {
    platform::ShellOpenResult result = platform::ShellOpenResult::Failed;
    try {
        // An empty opener is not called, so result stays Failed.
        if (open) result = open(info_link_target(link));
    } catch (...) {
        result = platform::ShellOpenResult::Failed;
    }
    if (result == platform::ShellOpenResult::Opened) return true;
    ctx.dialogs.message(info_link_failure(link), Icon::Error);
    return false;
}

// The category texts "MAME", "Full" and "Partial" must match KnownEmulator::category exactly,
// because add_emulators compares without folding case.
std::vector<std::string> user_guide_lines(const std::vector<KnownEmulator>& emulators) {
    std::vector<std::string> out;
    out.push_back(std::string(kVersionText) + ": Emulator Front End");
    out.emplace_back();
    out.emplace_back(
        "This Front End works automatically with the following M.A.M.E Emulators up to and "
        "including");
    // kNewestMameRelease ends the sentence begun on the line before.
    out.push_back(std::string(kNewestMameRelease) + ":");
    add_emulators(out, emulators, "MAME");
    out.emplace_back();
    add(out,
        {"It can also be re-configured to work with later M.A.M.E releases as soon they become",
         "available."});
    // With an empty list, the non-MAME sections and their headings are left out. The MAME heading
    // is still shown, with no emulators under it.
    if (!emulators.empty()) {
        out.emplace_back(
            "Tavrin.exe will also work with any emulator that can accept command line "
            "parameters,");
        out.emplace_back(
            "but it can automatically recognize and configure itself for the following non-Mame");
        out.emplace_back("emulators:");
        add_emulators(out, emulators, "Full");
        out.emplace_back();
        out.emplace_back(
            "It can also automatically recognize and configure itself to work with the "
            "following");
        out.emplace_back(
            "Emulators but you currently have to select and start your game once the emulator");
        out.emplace_back("is running:");
        add_emulators(out, emulators, "Partial");
        out.emplace_back();
    }
    // The fixed sections always follow, whatever the list holds.
    add_fixed_sections(out);
    return out;
}

}  // namespace tav
