// The info screen without its window: the header lines and where each
// leads, the running count since MAME's first release, and the user guide
// with its emulator lists made from the known-emulator catalogue.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "core/program_names.h"
#include "discovery/known_emulators.h"
#include "platform/platform.h"

namespace tav {

inline constexpr const char* kInfoScreenCaption = "Tavrin.exe Info Screen";
inline constexpr const char* kVersionText = "Tavrin.exe V0.79";
// The newest MAME release the built-in knowledge was made for.
inline constexpr const char* kNewestMameRelease = "M.A.M.E v0.79";
inline constexpr const char* kSearchAddress = "https://www.google.com/";
inline constexpr const char* kMameAddress = "https://www.mamedev.org/";

// MAME's first release: 5 February 1997, 23:32 in UTC+0100.
inline constexpr std::chrono::sys_seconds kMameFirstRelease =
    std::chrono::sys_days{std::chrono::year{1997} / 2 / 5} + std::chrono::hours{22} +
    std::chrono::minutes{32};

// The four clickable header lines, in order.
enum class InfoLink { Website, Search, Email, Mame };

std::string website_line();
std::string search_note_line();
std::string email_line();
// "was first released <release> UTC+0100 = ~D days, H hours and M mins ago."
// with `releaseText` the release moment in the user's date format; empty
// when `now` lies before the release.
std::string mame_age_line(std::chrono::system_clock::time_point now, std::string_view releaseText);

// What clicking a line opens, and what the user is told when it cannot be.
std::string info_link_target(InfoLink link);
std::string info_link_failure(InfoLink link);
using ShellOpener = std::function<platform::ShellOpenResult(const std::string&)>;
// Opens the line's address with the desktop's default action; a failure is
// told through ctx.dialogs. True when it was handed over.
bool open_info_link(Context& ctx, InfoLink link, const ShellOpener& open = platform::shell_open);

// The guide's lines in order; its emulator lists come from `emulators`.
std::vector<std::string> user_guide_lines(const std::vector<KnownEmulator>& emulators);

}  // namespace tav
