// The headless host of tavrin-cli: messages go to stderr, questions take
// their default answer, progress is not shown.
#pragma once

#include <iostream>
#include <optional>
#include <string>

#include "access/access.h"
#include "core/host.h"

namespace tav::cli {

inline constexpr const char* kPasswordRequired = "Password required";
inline constexpr const char* kWrongPassword = "Wrong password";

class StderrDialogs : public Dialogs {
public:
    // The --password option's text; nullopt when it was not given.
    std::optional<std::string> password;

    // The password window's answer is the --password option.
    bool ask_password(PasswordQuestion& question) override {
        if (!password) {
            std::cerr << kPasswordRequired << '\n';
            return false;
        }
        if (!password_matches(*password, question.password)) {
            std::cerr << kWrongPassword << '\n';
            return false;
        }
        return true;
    }

    Answer message(const std::string& text, Icon, Buttons, Answer defaultAnswer) override {
        std::cerr << text << '\n';
        return defaultAnswer;
    }
    std::optional<std::string> pick_folder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

}  // namespace tav::cli
