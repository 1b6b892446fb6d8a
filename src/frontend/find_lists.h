// The find box's two lists: the master list (the settings' findhistory, the
// descriptions of started games, newest first) and the active list the box
// shows (the master entries that name a game of the current catalogue).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "records/game_row.h"

namespace tav {

inline constexpr std::size_t kActiveFindListMax = 101;  // entries shown in the box
inline constexpr std::size_t kFindEntryMaxChars = 80;   // characters of a shown entry

class FindLists {
public:
    // `master` is the settings' findhistory; it must outlive this object.
    explicit FindLists(std::vector<std::string>& master) : master_(master) {}

    // A game was started: its description goes first in both lists (the
    // others stay in alphabetical order) and the first entry is selected.
    void add(const std::string& description);
    // The same for the active list alone (the launch has added it to the master list).
    void add_to_active(const std::string& description);
    // After a catalogue load: the master entries that, trimmed, equal the
    // description of a game of `games`, in master order, at most 101, each
    // cut to 80 characters; the first is selected. No games: empty.
    void rebuild(const std::vector<GameRow>& games);

    // A game was deleted: every active entry equal to its description
    // (trimmed, letter case ignored) goes.
    void remove(const std::string& description);
    // The master list becomes what the box shows.
    void adopt_active();

    // Selects the active entry that equals `text`; none when `text` is
    // nullopt or no entry equals it.
    void select(const std::optional<std::string>& text);
    const std::vector<std::string>& master() const { return master_; }
    const std::vector<std::string>& active() const { return active_; }
    // The selected entry of the active list; -1 when it is empty.
    int selected() const { return active_.empty() ? -1 : selected_; }
    // The selected entry's text; "" when the active list is empty.
    std::string selected_text() const;

private:
    std::vector<std::string>& master_;
    std::vector<std::string> active_;
    int selected_ = 0;
};

}  // namespace tav
