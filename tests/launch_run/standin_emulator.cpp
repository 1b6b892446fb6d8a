// A stand-in emulator for the launch tests: records its working folder, its
// arguments and its environment into the file named by
// TAVRIN_STANDIN_RECORD, one item a line ("cwd=", "arg=", "env="), with
// backslashes and line breaks escaped. The file appears whole (written
// beside it, then renamed), so the test can wait for it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

extern char** environ;

namespace {

std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 &&
        (std::string(argv[1]) == "-showconfig" || std::string(argv[1]) == "-showusage")) {
        std::fprintf(stderr, "Unknown option %s\n", argv[1]);
        return 1;
    }
    const char* target = std::getenv("TAVRIN_STANDIN_RECORD");
    if (!target) return 1;
    char cwd[4096];
    const std::string tmp = std::string(target) + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << "cwd=" << escaped(getcwd(cwd, sizeof cwd) ? cwd : "?") << '\n';
        for (int i = 1; i < argc; ++i) out << "arg=" << escaped(argv[i]) << '\n';
        for (char** e = environ; *e; ++e) out << "env=" << escaped(*e) << '\n';
    }
    return std::rename(tmp.c_str(), target) == 0 ? 0 : 1;
}
