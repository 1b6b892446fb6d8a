// The progress window's "time remaining" line, kept free of Qt so the rule
// can be tested with a made-up clock.
#pragma once

#include <optional>
#include <string>

namespace tav::ui {

inline constexpr double kEstimateIntervalSeconds = 6.0;

// "1 minute", "< 1 minute" or "N minutes".
std::string remaining_time_text(int minutes);

// Estimates the time left of a long operation every 6 seconds, once more than
// 5 percent is done. The line appears with the first estimate of more than one
// minute and is then kept up to date.
class TimeEstimate {
public:
    // The position went back to the minimum: the operation starts now.
    void restart(double nowSeconds);
    // The line to show, or nullopt when it does not change now.
    std::optional<std::string> update(double nowSeconds, int position, int minimum, int maximum);
    bool shown() const { return shown_; }

private:
    double start_ = 0;
    double lastEstimate_ = 0;
    bool shown_ = false;
};

}  // namespace tav::ui
