// The options dialog's "Emulator Settings" page: one emulator record at a
// time, moved through, added, deleted and edited, with the checks that decide
// whether it may be active. The dialog owns the state it shares with the page
// and supplies the actions that reach beyond the page.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "core/context.h"

namespace tav::ui {

// The options dialog's state that the emulator page reads and sets.
struct OptionsDialogState {
    int currentRecord = 0;          // position in emurecarray (0 is record 1)
    bool emulatorChanged = false;   // Apply or Cancel must rescan the games
    bool emulatorPageLive = false;  // the page shows a record: edits count
    bool loading = false;           // controls are being filled: handlers do nothing
};

// What the page starts outside itself.
struct EmulatorPageActions {
    // The gameinfo.dat creation for the emulator `description`.
    std::function<void(const std::string& description)> makeGameinfo;
    // The MAME tools on the record `emulator` (1-based).
    std::function<void(int emulator)> createMameGameList;
    std::function<void(int emulator)> verifyMameRoms;
};

class EmulatorPage : public QWidget {
    Q_OBJECT

public:
    EmulatorPage(Context& ctx, OptionsDialogState& state, EmulatorPageActions actions,
                 QWidget* parent = nullptr);

    // Fills every field from the record at `position` and sets the label.
    void show_record(int position);
    // Copies the page into the record at `position` (trimmed, cut, folders
    // program-relative).
    void copy_into_record(int position);

private:
    Context& ctx_;
    OptionsDialogState& state_;
    EmulatorPageActions actions_;
};

}  // namespace tav::ui
