#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace tav::test {

Answer RecordingDialogs::message(const std::string& text, Icon icon, Buttons buttons,
                                 Answer defaultAnswer) {
    shown.push_back({text, icon, buttons});
    if (answers.empty()) return defaultAnswer;
    Answer a = answers.front();
    answers.erase(answers.begin());
    return a;
}

std::optional<std::string> RecordingDialogs::pick_folder(const std::string&, const std::string&) {
    if (folders.empty()) return std::nullopt;
    auto f = folders.front();
    folders.erase(folders.begin());
    return f;
}

void RecordingProgress::start(int max, const std::string& message, bool) {
    maximum = max;
    position = 0;
    open = true;
    messages.push_back(message);
}

void RecordingProgress::show_stoppable_message(const std::string& message) {
    open = true;
    messages.push_back(message);
}

TempFolder::TempFolder() {
    std::string tmpl = (fs::temp_directory_path() / "tavrin-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl + "/";
}

TempFolder::~TempFolder() {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
}

std::string TempFolder::write(const std::string& rel, const std::string& contents) const {
    const fs::path p = fs::path(path_) / rel;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << contents;
    return p.string();
}

std::string TempFolder::read(const std::string& rel) const {
    std::ifstream in(fs::path(path_) / rel, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool TempFolder::exists(const std::string& rel) const { return fs::exists(fs::path(path_) / rel); }

std::string TempFolder::mkdir(const std::string& rel) const {
    fs::create_directories(fs::path(path_) / rel);
    return path_ + rel;
}

ProgramTest::ProgramTest() : oldCwd_(platform::current_folder()) {
    ctx = std::make_unique<Context>(folder.path(), dialogs, progress);
    platform::set_current_folder(folder.path());
}

ProgramTest::~ProgramTest() { platform::set_current_folder(oldCwd_); }

}  // namespace tav::test
