/*
 * Provides the tools tests with environment changes that are undone when a test ends, generators
 * of MAME list output with the gameinfo text expected from it, and a fixture that lays out a
 * program folder. ToolsTest links TAVRIN_STANDIN_MAME as mame in kMameFolder, writes small zip
 * files under two game folders, registers a single MAME record, and empties a fixed set of
 * STANDIN_MAME_ variables through env. stop_on installs a progress hook that arms a stop once a
 * matching message has been shown.
 */
#include "tools_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/platform.h"

namespace tav::test {

StandInEnvironment::~StandInEnvironment() {
    // Restoring in reverse puts back the value from before the first set: X unset, then set to
    // "a", then to "b", saves (X, none) and (X, "a"); the reverse walk sets "a" and then unsets X.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second) {
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        } else {
            ::unsetenv(it->first.c_str());
        }
    }
}

void StandInEnvironment::set(const std::string& name, const std::string& value) {
    // The old value is copied into the optional before setenv changes the environment.
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name.c_str(), value.c_str(), 1);
}

std::string generated_listxml(int machines) {
    // Each machine i is named gamei, described "Game i", from 1980, by Maker, with a good driver.
    std::string text = "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n";
    for (int i = 0; i < machines; ++i) {
        const std::string n = std::to_string(i);
        text += "\t<machine name=\"game" + n + "\" sourcefile=\"misc/game.cpp\">\n" +
                "\t\t<description>Game " + n + "</description>\n\t\t<year>1980</year>\n" +
                "\t\t<manufacturer>Maker</manufacturer>\n" +
                "\t\t<driver status=\"good\" emulation=\"good\"/>\n\t</machine>\n";
    }
    return text + "</mame>\n";
}

std::string generated_listinfo(int games) {
    std::string text;
    for (int i = 0; i < games; ++i) {
        const std::string n = std::to_string(i);
        text += "game (\n\tname game" + n + "\n\tdescription \"Game " + n +
                "\"\n\tyear 1980\n\tmanufacturer \"Maker\"\n\tdriver ( status good )\n)\n\n";
    }
    return text;
}

std::string generated_gameinfo(int games) {
    // Header then one CRLF-ended line per game, in the same order as the generated lists.
    std::string text = "Supported MAME Games\r\n";
    for (int i = 0; i < games; ++i) {
        const std::string n = std::to_string(i);
        text += "'game" + n + "','','N','Game " + n + "','1980','Maker','Y',\r\n";
    }
    return text;
}

ToolsTest::ToolsTest() {
    // The folder has to exist before the link is made inside it.
    folder.mkdir(kMameFolder);
    EXPECT_EQ(::symlink(TAVRIN_STANDIN_MAME, (mame() + "mame").c_str()), 0);
    folder.mkdir("TAVCFG");
    // Each archive holds only one byte; the first game folder's name contains a space.
    folder.write("ro ms 1/puckman.zip", "x");
    folder.write("ro ms 1/badone.zip", "x");
    folder.write("ro ms 1/bestone.zip", "x");
    folder.write("roms2/galaxian.zip", "x");
    ctx->registry.emurecarray = {make_emulator("MAME", kMameFolder, "mame")
                                     .games({"ro ms 1/", "", "roms2/"}, "*.zip")
                                     .record()};
    // A stand-in from the environment of an earlier test must not answer.
    for (const char* name :
         {"STANDIN_MAME_OLD", "STANDIN_MAME_LISTXML", "STANDIN_MAME_LISTINFO",
          "STANDIN_MAME_SLEEP_MS", "STANDIN_MAME_ROMPATH", "STANDIN_MAME_COMMANDS"})
        env.set(name, "");
}

std::vector<std::string> ToolsTest::messages() const {
    std::vector<std::string> texts;
    // Texts in the order they were shown.
    for (const auto& s : dialogs.shown) texts.push_back(s.text);
    return texts;
}

std::vector<std::string> ToolsTest::files_in(const std::string& rel) const {
    std::vector<std::string> names;
    for (const auto& e : platform::list_folder(folder.path() + rel)) names.push_back(e.name);
    // Sorted so comparisons do not depend on the order the folder is listed in.
    std::sort(names.begin(), names.end());
    return names;
}

void ToolsTest::stop_on(const std::string& message) {
    progress.onPump = [this, message] {
        // Once armed, later pumps return at once, so the first match stands. onPump runs after
        // pumps is incremented, so a match on pump 5 sets stopAfter to 5 and stop_requested is
        // already true on that pump.
        if (progress.stopAfter >= 0) return;
        for (const auto& m : progress.messages)
            if (m.rfind(message, 0) == 0) progress.stopAfter = progress.pumps;
    };
}

}  // namespace tav::test
