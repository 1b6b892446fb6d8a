// The main window's entry points ask the password through the context's
// dialogs: the start-up lock ends the program, the refresh and options
// commands ask until the password was given once.
#include <gtest/gtest.h>

#include "access_fixture.h"
#include "platform/platform.h"
#include "support/front_end_fixture.h"
#include "support/qt_test_support.h"
#include "ui/main_window.h"
#include "ui/options_form.h"

namespace tav::test {
namespace {

using ui::TmainForm;

// Closes the options dialog the next game options command opens; counts it.
void cancel_options_dialog(int& opened) {
    when_shown<ui::ToptionsForm>([&opened](ui::ToptionsForm* f) {
        ++opened;
        f->reject();
    });
}

class LockedMainWindow : public AccessTest {
protected:
    LockedMainWindow() : oldCwd_(platform::current_folder()) {
        platform::set_current_folder(folder.path());
    }
    ~LockedMainWindow() override { platform::set_current_folder(oldCwd_); }

    // The fixture catalogue, with the password and locks in settings.txt.
    void write_folder(std::initializer_list<Lock> locks) {
        lock("Abc", locks);
        write_front_end_folder(folder, ctx, TAVRIN_STANDIN_PATH,
                               {{"columns.zip", "Columns", {}}, {"sonic.zip", "Sonic", {}}}, {});
    }
    static bool settled(const TmainForm& w) {
        return w.state() != TmainForm::State::Created && w.state() != TmainForm::State::Loading;
    }

private:
    std::string oldCwd_;
};

TEST_F(LockedMainWindow, ARefusedStartUpPasswordEndsTheProgram) {
    write_folder({Lock::Startup});
    dialogs.typed = {"wrong"};
    TmainForm w(ctx);
    w.show();
    ASSERT_TRUE(wait_for([&] { return settled(w); }));
    EXPECT_NE(w.state(), TmainForm::State::Ready);
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_FALSE(ctx.flags.unlocked);
}

TEST_F(LockedMainWindow, TheRightStartUpPasswordOpensTheCatalogue) {
    write_folder({Lock::Startup, Lock::Options});
    dialogs.typed = {" abc "};
    TmainForm w(ctx);
    w.show();
    ASSERT_TRUE(wait_for([&] { return settled(w); }));
    EXPECT_EQ(w.state(), TmainForm::State::Ready);
    EXPECT_TRUE(ctx.flags.unlocked);
    // Unlocked for the run: the options lock does not ask again.
    int opened = 0;
    cancel_options_dialog(opened);
    w.gameOptionsClick();
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_EQ(opened, 1);
}

TEST_F(LockedMainWindow, TheRefreshAndOptionsCommandsAskUntilThePasswordIsGiven) {
    write_folder({Lock::Refresh, Lock::Options});
    TmainForm w(ctx);
    w.show();
    ASSERT_TRUE(wait_for([&] { return settled(w); }));
    ASSERT_EQ(w.state(), TmainForm::State::Ready);
    EXPECT_EQ(dialogs.asked, 0);  // no start-up lock
    w.refreshClick();             // cancelled: no refresh dialog, no scan
    EXPECT_EQ(dialogs.asked, 1);
    int opened = 0;
    w.gameOptionsClick();
    EXPECT_EQ(dialogs.asked, 2);
    EXPECT_EQ(opened, 0);
    dialogs.typed = {"ABC"};
    cancel_options_dialog(opened);
    w.gameOptionsClick();
    EXPECT_EQ(dialogs.asked, 3);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(ctx.flags.unlocked);
    cancel_options_dialog(opened);
    w.gameOptionsClick();
    EXPECT_EQ(dialogs.asked, 3);
    EXPECT_EQ(opened, 2);
}

}  // namespace
}  // namespace tav::test
