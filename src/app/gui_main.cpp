// tavrin: the front end with its windows. It takes no command-line options;
// its program folder is the folder of the executable.
#include <QApplication>
#include <QTimer>

#include <csignal>

#include "catalogue/builtin_data.h"
#include "core/context.h"
#include "frontend/startup.h"
#include "platform/platform.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"
#include "ui/qt_dialogs.h"

namespace {

// Set by SIGTERM, SIGINT and SIGHUP (a cabinet being powered down, a logout):
// the window then closes the normal way, so settings and lists are saved.
volatile std::sig_atomic_t stopRequested = 0;

void request_stop(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
    using namespace tav;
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

    ui::TmainForm mainForm(ctx);
    if (ctx.flags.terminating) return 1;  // the game table could not be opened
    dialogs.set_owner(&mainForm);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, request_stop);
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, [&] {
        if (stopRequested) mainForm.close();
    });
    stopWatch.start(200);

    mainForm.show();
    const int rc = app.exec();
    // Ended by the system rather than by the window's close button.
    mainForm.shut_down();
    return rc;
}
