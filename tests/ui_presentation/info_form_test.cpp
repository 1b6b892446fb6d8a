// The info screen: its header lines and what clicking them opens, the age
// line at a fixed moment and its timer, the guide, and Escape.
#include "ui/info_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "support/qt_test_support.h"
#include "support/test_support.h"

namespace tav {
namespace {

using namespace std::chrono;
using ui::Ttavinfoform;

class InfoFormTest : public test::ProgramTest {
protected:
    // The clock and the opener are injected, so the age text and the link targets are fixed and
    // can be checked.
    InfoFormTest() : form(*ctx) {
        form.set_clock([this] { return now; });
        form.set_opener([this](const std::string& target) {
            opened.push_back(target);
            return answer;
        });
    }
    // The clock is frozen at this moment, so the expected age text comes out exactly.
    system_clock::time_point now = sys_days{year{1997} / 2 / 6} + hours{22} + minutes{32};
    std::vector<std::string> opened;
    // This is the result the fake opener returns; one test later changes it to NoAssociation.
    platform::ShellOpenResult answer = platform::ShellOpenResult::Opened;
    Ttavinfoform form;
};

TEST_F(InfoFormTest, EveryShowingFillsTheHeaderAndTheGuide) {
    form.show();
    EXPECT_EQ(form.windowTitle(), "Tavrin.exe Info Screen");
    EXPECT_EQ(form.size(), QSize(500, 565));
    EXPECT_EQ(form.headerLine(InfoLink::Website)->text().toStdString(), website_line());
    EXPECT_EQ(form.headerLine(InfoLink::Search)->text().toStdString(), search_note_line());
    EXPECT_EQ(form.headerLine(InfoLink::Email)->text().toStdString(), email_line());
    const QString age = form.headerLine(InfoLink::Mame)->text();
    EXPECT_TRUE(age.startsWith("was first released ")) << age.toStdString();
    EXPECT_TRUE(age.endsWith(" UTC+0100 = ~1 days, 0 hours and 0 mins ago.")) << age.toStdString();
    const QString guide = form.guide()->toPlainText();
    EXPECT_TRUE(guide.startsWith("Tavrin.exe V0.79: Emulator Front End\n\n"));
    EXPECT_TRUE(form.guide()->isReadOnly());
    EXPECT_TRUE(form.ageTimer().isActive());
    // The age line is refreshed every 10 seconds.
    EXPECT_EQ(form.ageTimer().interval(), 10000);
}

TEST_F(InfoFormTest, TheTimerKeepsTheAgeCurrentAndStopsOnClose) {
    form.show();
    // Adding one hour and one minute turns "0 hours and 0 mins" into "1 hour and 1 min", which
    // checks the singular units.
    now += hours{1} + minutes{1};
    // Called directly, so the test does not wait for the timer.
    form.refresh_age_line();
    EXPECT_TRUE(form.headerLine(InfoLink::Mame)->text().endsWith("~1 days, 1 hour and 1 min ago."));
    QTest::keyClick(form.guide(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.ageTimer().isActive());
}

TEST_F(InfoFormTest, ClickingALineOpensItsAddressOrSaysWhyNot) {
    form.show();
    const InfoLink links[] = {InfoLink::Website, InfoLink::Search, InfoLink::Email, InfoLink::Mame};
    for (InfoLink link : links) {
        QTest::mouseClick(form.headerLine(link), Qt::LeftButton);
    }
    // The email line opens its address with a mailto: prefix; the other lines open their addresses
    // as they are.
    EXPECT_EQ(opened,
              (std::vector<std::string>{kWebsiteAddress, kSearchAddress,
                                        std::string("mailto:") + kEmailAddress, kMameAddress}));
    EXPECT_TRUE(dialogs.shown.empty());

    // When the opener finds no program for the target, the email click must show a message
    // instead.
    answer = platform::ShellOpenResult::NoAssociation;
    QTest::mouseClick(form.headerLine(InfoLink::Email), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Unable to send email automatically, please do it manually.");
}

}  // namespace
}  // namespace tav
