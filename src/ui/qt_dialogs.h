// Messages, questions and the folder picker as Qt windows.
#pragma once

#include <QPointer>
#include <QWidget>

#include "core/host.h"
#include "core/sounds.h"
#include "ui/qt_text.h"

namespace tav::ui {

class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* owner = nullptr) : owner_(owner) {}
    // Messages shown after this are owned by `owner` (the main window, once it exists).
    void set_owner(QWidget* owner) { owner_ = owner; }
    // The engine the password window plays its sounds through.
    void set_sounds(SoundEffects* sounds) { sounds_ = sounds; }

    Answer message(const std::string& text, Icon icon, Buttons buttons,
                   Answer defaultAnswer) override;
    // The chosen folder with a trailing '/', or nullopt when cancelled.
    std::optional<std::string> pick_folder(const std::string& title,
                                           const std::string& initialFolder) override;
    // The password window, created for this question and released after it.
    bool ask_password(PasswordQuestion& question) override;

private:
    QPointer<QWidget> owner_;
    SoundEffects* sounds_ = nullptr;
};

}  // namespace tav::ui
