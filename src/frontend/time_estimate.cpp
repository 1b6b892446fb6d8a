/*
 * Formats the "time remaining" line and decides when a new estimate is due, using clock values in
 * seconds given by the caller.
 */
#include "frontend/time_estimate.h"

namespace tav::ui {

std::string remaining_time_text(int minutes) {
    if (minutes <= 0) return "< 1 minute";
    if (minutes == 1) return "1 minute";
    return std::to_string(minutes) + " minutes";
}

void TimeEstimate::restart(double nowSeconds) {
    start_ = nowSeconds;
    lastEstimate_ = nowSeconds;
    shown_ = false;
}

std::optional<std::string> TimeEstimate::update(double nowSeconds, int position, int minimum,
                                                int maximum) {
    if (nowSeconds - lastEstimate_ < kEstimateIntervalSeconds) return std::nullopt;
    // Updated before the range check, so an empty range also waits a full interval.
    lastEstimate_ = nowSeconds;
    if (maximum <= minimum) return std::nullopt;
    const double percent = 100.0 * (position - minimum) / (maximum - minimum);
    if (percent <= 5.0) return std::nullopt;
    const double elapsed = nowSeconds - start_;
    // Example: 20 percent done after 120 s gives (80 * 120 / 20) / 60 = 8, so "8 minutes".
    const int minutes = static_cast<int>((100.0 - percent) * elapsed / percent / 60.0);
    // Once shown, estimates of 1 or 0 minutes still come through, so the line counts down to "< 1
    // minute".
    if (!shown_ && minutes <= 1) return std::nullopt;
    shown_ = true;
    return "Estimated time remaining : " + remaining_time_text(minutes);
}

}  // namespace tav::ui
