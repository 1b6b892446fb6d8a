/*
 * Keeps the active list in step with the master list, which this class references but does not
 * own. add and add_to_active insert entries through add_to_find_list. rebuild filters the master
 * list against a catalogue. remove and select move the selection index, which selected() reports
 * as -1 whenever the active list is empty.
 */
#include "frontend/find_lists.h"

#include <string_view>
#include <unordered_set>

#include "core/text.h"
#include "launch/game_launch.h"

namespace tav {

void FindLists::add(const std::string& description) {
    add_to_find_list(master_, description);
    // The box shows at most 80 characters of an entry.
    add_to_find_list(active_, cut(description, kFindEntryMaxChars));
    selected_ = 0;
}

void FindLists::add_to_active(const std::string& description) {
    add_to_find_list(active_, cut(description, kFindEntryMaxChars));
    selected_ = 0;
}

void FindLists::rebuild(const std::vector<GameRow>& games) {
    active_.clear();
    selected_ = 0;
    if (games.empty() || master_.empty()) return;
    // Master entries are trimmed before the lookup but game descriptions are not, so a description
    // with padding never matches. The views point into `games` and are used only inside this call.
    std::unordered_set<std::string_view> descriptions;
    descriptions.reserve(games.size());
    for (const GameRow& g : games) descriptions.insert(g.romdesc.view());
    for (const std::string& entry : master_) {
        if (active_.size() >= kActiveFindListMax) break;
        // Entries are matched at full length and cut to 80 characters only when copied. Master
        // order is kept, and the loop stops at 101 entries.
        if (descriptions.count(trim(entry)) != 0) active_.push_back(cut(entry, kFindEntryMaxChars));
    }
}

void FindLists::remove(const std::string& description) {
    const std::string wanted = trim(description);
    std::erase_if(active_,
                  [&](const std::string& e) { return equals_ignore_case(trim(e), wanted); });
    // Removing entries before the selected one shifts the selection to a later entry. Only an
    // index that ends up past the end is reset to 0.
    if (selected_ >= static_cast<int>(active_.size())) selected_ = 0;
}

void FindLists::adopt_active() {
    master_ = active_;
}

void FindLists::select(const std::optional<std::string>& text) {
    // The match here is exact, unlike remove's trimmed, case-ignoring one. With no match,
    // selected_ stays at -1.
    selected_ = -1;
    if (!text) return;
    for (std::size_t i = 0; i < active_.size(); ++i)
        if (active_[i] == *text) {
            selected_ = static_cast<int>(i);
            return;
        }
}

std::string FindLists::selected_text() const {
    const int i = selected();
    return i < 0 ? std::string() : active_[static_cast<std::size_t>(i)];
}

}  // namespace tav
