// tavrin-cli settings / emulators: the settings and the emulator registry as
// the front end holds them after start-up, in their file format on stdout.
#include <iostream>

#include "app/cli_commands.h"
#include "catalogue/builtin_data.h"
#include "config/registry.h"
#include "config/settings.h"
#include "core/storage.h"

namespace tav::cli {

namespace {

// The text as bytes: line ends stay CR LF.
int write_out(const std::string& text) {
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "tavrin-cli: cannot write to standard output\n";
        return 1;
    }
    return 0;
}

}  // namespace

int cmd_settings(Context& ctx, const Args& args) {
    if (!args.empty()) return usage_error("settings", args);
    // The order start-up uses, so the file's values override the defaults.
    set_default_folder_settings(ctx);
    set_copy_delete_defaults(ctx);
    load_settings(ctx, true);
    return write_out(settings_file_text(ctx));
}

int cmd_emulators(Context& ctx, const Args& args) {
    if (!args.empty()) return usage_error("emulators", args);
    if (load_other_emu_settings(ctx)) write_registry_gameinfo_files(ctx);
    return write_out(emus_file_text(ctx));
}

}  // namespace tav::cli
