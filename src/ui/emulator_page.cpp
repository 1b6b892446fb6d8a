#include "ui/emulator_page.h"

namespace tav::ui {

EmulatorPage::EmulatorPage(Context& ctx, OptionsDialogState& state, EmulatorPageActions actions,
                           QWidget* parent)
    : QWidget(parent), ctx_(ctx), state_(state), actions_(std::move(actions)) {}

void EmulatorPage::show_record(int position) {
    state_.currentRecord = position;
}

void EmulatorPage::copy_into_record(int /*position*/) {}

}  // namespace tav::ui
