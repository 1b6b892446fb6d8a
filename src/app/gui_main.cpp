// tavrin: the front end with its windows. It takes no command-line options;
// its program folder is the folder of the executable.
#include <QApplication>
#include <QTimer>

#include "catalogue/builtin_data.h"
#include "core/context.h"
#include "frontend/startup.h"
#include "platform/platform.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"
#include "ui/qt_dialogs.h"
#include "ui/qt_sounds.h"

int main(int argc, char** argv) {
    using namespace tav;
    // The game list and the grid's columns come and go in large blocks.
    platform::give_back_large_blocks();
    const std::string programFolder = platform::executable_folder();

    // One copy per program folder: a second one ends at once, silently,
    // before it opens anything on the screen.
    platform::InstanceGuard guard;
    if (!guard.acquire(programFolder)) return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName("Tavrin");

    ui::QtDialogs dialogs;
    ui::ProgressWindow progress;
    Context ctx(programFolder, dialogs, progress);

    if (!platform::set_current_folder(ctx.programFolder)) {
        ctx.dialogs.message(startup_error_message(ctx, "the program folder cannot be opened"),
                            Icon::Error);
        return 1;
    }
    check_readonly_marker(ctx);

    ui::QtSounds sounds;
    dialogs.set_sounds(&sounds);
    ui::TmainForm mainForm(ctx);
    if (ctx.flags.terminating) return 1;  // the game table could not be opened
    mainForm.set_sound_effects(&sounds);
    dialogs.set_owner(&mainForm);
    // A cabinet being powered down or a logout: the window closes the normal
    // way, so settings and lists are saved.
    platform::TerminationRequest termination;
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, [&] {
        if (termination.requested()) mainForm.close();
    });
    stopWatch.start(200);

    mainForm.show();
    const int rc = app.exec();
    // Ended by the system rather than by the window's close button.
    mainForm.shut_down();
    return rc;
}
