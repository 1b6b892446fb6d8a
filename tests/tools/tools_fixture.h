// A program folder with a MAME emulator record whose program is the
// stand-in MAME, linked in as "mame" in a folder whose name holds a blank
// and a ';', and two game folders.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "tools/mame_tools.h"

namespace tav::test {

inline constexpr const char* kMameFolder = "MA ME;1/";

// Sets environment variables for the stand-in; restores them when it goes.
class StandInEnvironment {
public:
    ~StandInEnvironment();
    void set(const std::string& name, const std::string& value);

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A -listxml text of `machines` working machines "game0", "game1"...
std::string generated_listxml(int machines);
// A -listinfo text of the same games.
std::string generated_listinfo(int games);
// The gameinfo.txt the tool writes for them.
std::string generated_gameinfo(int games);

// What the report's host was asked.
class RecordingToolsHost : public MameToolsHost {
public:
    void release_catalogue() override { calls.push_back("release"); }
    void restore_catalogue() override { calls.push_back("restore"); }
    platform::ShellOpenResult open_report(const std::string& path) override {
        calls.push_back("open " + path);
        return openAnswer;
    }
    std::vector<std::string> calls;
    platform::ShellOpenResult openAnswer = platform::ShellOpenResult::Opened;
};

class ToolsTest : public ProgramTest {
protected:
    ToolsTest();

    std::string mame() const { return folder.path() + kMameFolder; }
    // Every message shown, in order.
    std::vector<std::string> messages() const;
    // Names left in a folder, beside the ones a test put there.
    std::vector<std::string> files_in(const std::string& rel) const;
    // Makes the progress window's Stop pressed at the first pump after a
    // message starting with `message` was shown.
    void stop_on(const std::string& message);

    StandInEnvironment env;
    RecordingToolsHost host;
};

}  // namespace tav::test
