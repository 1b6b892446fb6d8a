// The headless host of tavrin-cli: messages go to stderr, questions take
// their default answer, progress is not shown.
#pragma once

#include <iostream>

#include "core/host.h"

namespace tav::cli {

class StderrDialogs : public Dialogs {
public:
    Answer message(const std::string& text, Icon, Buttons, Answer defaultAnswer) override {
        std::cerr << text << '\n';
        return defaultAnswer;
    }
    std::optional<std::string> pick_folder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

}  // namespace tav::cli
