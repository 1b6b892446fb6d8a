// The info screen's rules: the MAME age line at fixed moments, the header
// lines' addresses and messages, and the guide's emulator lists.
#include "frontend/info_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/test_support.h"

namespace tav {
namespace {

using namespace std::chrono;

// Builds a UTC time point from year, month, day, hour and minute, with seconds at zero.
sys_seconds utc(int y, int mo, int d, int h, int mi) {
    return sys_days{year{y} / mo / d} + hours{h} + minutes{mi};
}

// The release text is read as time at UTC+0100, so 23:32 there is 22:32 UTC. Each tail counts
// whole days, hours and minutes from that instant; for example, 13:00 UTC the next day is 14 hours
// 28 minutes later. The extra thirty seconds on now are dropped, not rounded.
TEST(MameAgeLine, CountsWholeDaysHoursAndMinutesSinceTheRelease) {
    struct Case {
        sys_seconds now;
        const char* tail;
    };
    const Case cases[] = {
        {utc(1997, 2, 5, 22, 32), "~0 days, 0 hours and 0 mins ago."},
        {utc(1997, 2, 5, 23, 33), "~0 days, 1 hour and 1 min ago."},
        // A whole day later: one day, although midnight passed twice in
        // between for the days' starts.
        {utc(1997, 2, 6, 22, 32), "~1 days, 0 hours and 0 mins ago."},
        // After midday, before the release's time of day: not yet 1 day.
        {utc(1997, 2, 6, 13, 0), "~0 days, 14 hours and 28 mins ago."},
        {utc(1997, 2, 6, 22, 31), "~0 days, 23 hours and 59 mins ago."},
        {utc(1998, 2, 5, 23, 34), "~365 days, 1 hour and 2 mins ago."},
        {utc(2026, 12, 13, 7, 0), "~10902 days, 8 hours and 28 mins ago."},
    };
    for (const Case& c : cases) {
        const std::string line = mame_age_line(c.now + seconds{30}, "05/02/1997 23:32");
        EXPECT_EQ(line, std::string("was first released 05/02/1997 23:32 UTC+0100 = ") + c.tail)
            << c.tail;
    }
}

// A clock one minute before the release instant already gives an empty string. So does a far
// earlier clock with a release text that is not a time.
TEST(MameAgeLine, AClockBeforeTheReleaseGivesAnEmptyLine) {
    EXPECT_EQ(mame_age_line(utc(1997, 2, 5, 22, 31), "x"), "");
    EXPECT_EQ(mame_age_line(utc(1970, 1, 1, 0, 0), "x"), "");
}

// The expected lines are built from kWebsiteAddress and kEmailAddress, so they follow those
// constants.
TEST(InfoScreenHeader, LinesNameTheProgramAndItsAddresses) {
    EXPECT_EQ(website_line(), std::string("Vist the Tavrin.exe V0.79 website: ") + kWebsiteAddress);
    EXPECT_EQ(search_note_line(),
              "Note: If the above website does not connect, try searching for \"Tavrin.exe\" via "
              "Google.");
    EXPECT_EQ(email_line(), std::string("Email (no ROM requests please): ") + kEmailAddress);
}

// Uses the shared program fixture's ctx and its record of shown dialogs.
class InfoLinks : public test::ProgramTest {};

// The opener is passed in, so the test decides its result. Opened must return true with no dialog,
// after exactly one call carrying the link's target, which gets a mailto: prefix for email. Each
// failure result must return false and show exactly one dialog with that link's message.
TEST_F(InfoLinks, EachLineOpensItsAddressAndSaysSoWhenItCannot) {
    struct Case {
        InfoLink link;
        std::string target;
        const char* failure;
    };
    const Case cases[] = {
        {InfoLink::Website, kWebsiteAddress,
         "Unable to connect to the website, please connect manually using yourweb browser."},
        {InfoLink::Search, kSearchAddress,
         "Unable to connect to the Google website, please connect manually using yourweb "
         "browser."},
        {InfoLink::Email, std::string("mailto:") + kEmailAddress,
         "Unable to send email automatically, please do it manually."},
        {InfoLink::Mame, kMameAddress,
         "Unable to connect to the MAME website, please connect manually using yourweb "
         "browser."},
    };
    for (const Case& c : cases) {
        std::vector<std::string> opened;
        dialogs.shown.clear();
        EXPECT_TRUE(open_info_link(*ctx, c.link, [&](const std::string& target) {
            opened.push_back(target);
            return platform::ShellOpenResult::Opened;
        }));
        EXPECT_EQ(opened, std::vector<std::string>{c.target});
        EXPECT_TRUE(dialogs.shown.empty());

        for (auto failure :
             {platform::ShellOpenResult::NoAssociation, platform::ShellOpenResult::OtherError,
              platform::ShellOpenResult::Failed}) {
            dialogs.shown.clear();
            EXPECT_FALSE(open_info_link(*ctx, c.link, [&](const std::string&) { return failure; }));
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].text, c.failure);
        }
    }
}

// An exception from the opener is caught inside open_info_link and handled like a failure result:
// false and one dialog.
TEST_F(InfoLinks, AnOpenerThatThrowsCountsAsFailed) {
    EXPECT_FALSE(
        open_info_link(*ctx, InfoLink::Mame, [](const std::string&) -> platform::ShellOpenResult {
            throw std::runtime_error("no desktop");
        }));
    ASSERT_EQ(dialogs.shown.size(), 1u);
}

// Fills only the three fields the guide prints; the other fields keep their defaults.
KnownEmulator emulator(const char* category, const char* exe, const char* description) {
    KnownEmulator e;
    e.category = category;
    e.exename = exe;
    e.description = description;
    return e;
}

// Returns the lines after the first line equal to heading, up to the next empty line. If the
// heading is missing, the result is empty.
std::vector<std::string> lines_after(const std::vector<std::string>& lines,
                                     const std::string& heading) {
    auto at = std::find(lines.begin(), lines.end(), heading);
    std::vector<std::string> out;
    if (at == lines.end()) return out;
    for (++at; at != lines.end() && !at->empty(); ++at) out.push_back(*at);
    return out;
}

// Entries are grouped by category in catalogue order. The two entries of the first category are
// listed together even though a Full entry sits between them, and each line reads exename
// (description).
TEST(UserGuide, ListsEachCategoryOfTheCatalogueUnderItsHeading) {
    const std::vector<KnownEmulator> catalogue = {
        emulator("MAME", "MAME.EXE", "Multiple Arcade Machine Emulator"),
        emulator("Full", "NESTER.EXE", "Nintendo NES"),
        emulator("Partial", "STELLA.EXE", "Atari 2600"),
        emulator("MAME", "MAME32.EXE", "MAME for Windows"),
        emulator("Full", "ZSNES.EXE", "Super Nintendo"),
    };
    const auto lines = user_guide_lines(catalogue);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Tavrin.exe V0.79: Emulator Front End");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines_after(lines, "M.A.M.E v0.79:"),
              (std::vector<std::string>{"MAME.EXE (Multiple Arcade Machine Emulator)",
                                        "MAME32.EXE (MAME for Windows)"}));
    EXPECT_EQ(
        lines_after(lines, "emulators:"),
        (std::vector<std::string>{"NESTER.EXE (Nintendo NES)", "ZSNES.EXE (Super Nintendo)"}));
    EXPECT_EQ(lines_after(lines, "is running:"),
              (std::vector<std::string>{"STELLA.EXE (Atari 2600)"}));
    for (const char* heading :
         {"Organising Your Emulators And Game/Rom Files: -", "Adding New Emulators Manually: -",
          "Importing Additional Game Data: -", "Tavrin.exe and M.A.M.E Emulators - Known Issues: -",
          "Please visit the website for further information."})
        EXPECT_NE(std::find(lines.begin(), lines.end(), heading), lines.end()) << heading;
}

// Even with no Partial entries, the Partial heading is printed and followed directly by an empty
// line.
TEST(UserGuide, APartialHeadingStaysWithoutPartialEmulators) {
    const auto lines = user_guide_lines({emulator("Full", "NESTER.EXE", "Nintendo NES")});
    const auto at = std::find(lines.begin(), lines.end(), "is running:");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "");
}

// With an empty catalogue the Full and Partial paragraphs are left out entirely, and the first
// list is empty.
TEST(UserGuide, AnEmptyCatalogueLeavesOutTheOtherEmulatorsParagraphs) {
    const auto lines = user_guide_lines({});
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "emulators:"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "is running:"), lines.end());
    EXPECT_TRUE(lines_after(lines, "M.A.M.E v0.79:").empty());
}

// The built-in catalogue gives seven lines under the first list's heading and at least one under
// the Full heading.
TEST(UserGuide, TheBuiltInCatalogueFillsEveryList) {
    const auto lines = user_guide_lines(known_emulators());
    EXPECT_EQ(lines_after(lines, "M.A.M.E v0.79:").size(), 7u);
    EXPECT_FALSE(lines_after(lines, "emulators:").empty());
}

}  // namespace
}  // namespace tav
