/*
 * Turns GameGridModel's flat rows into a sorted, filtered and optionally grouped item model by
 * keeping only index vectors. rows_ maps view order to table position, and viewOrderOf_ maps back.
 * rebuild derives both from per-column ColumnValues fetched through values, which caches them by
 * table generation and evicts the least recently used columns that no setting needs. Every kind of
 * source signal collapses into a full reset followed by rebuild. Sort and filter changes go
 * through relayout, so persistent indexes follow their game or group. Top-level rows carry
 * internal id 0, and game rows under a group carry the group index plus one.
 */
#include "ui/game_grid_proxy.h"

#include <QTimer>
#include <algorithm>

#include "frontend/grid_row_order.h"

namespace tav {

namespace {

// Column values kept at once: the sort, filter and grouping columns and one
// more, so switching back and forth between two sorts stays in memory.
constexpr int kMaxCachedColumns = 4;

// The table's texts are 8-bit (Latin-1); a character beyond that is in no
// table text, so a text holding one matches nothing.
bool fold_typed(const QString& text, std::string& out) {
    // out is rebuilt from scratch. On a false return it holds a partial prefix, and callers then
    // treat the text as matching nothing.
    out.clear();
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar ch : text) {
        // A character such as U+0100 ends the loop at once, since no 8-bit table text can contain
        // it.
        if (ch.unicode() > 0xFF) return false;
        // Each Latin-1 code unit goes through fold_char, which is what lets matching ignore letter
        // case.
        out.push_back(fold_char(static_cast<char>(ch.unicode())));
    }
    return true;
}

}  // namespace

GameGridProxy::GameGridProxy(QObject* parent) : QAbstractItemModel(parent) {}

GameGridProxy::~GameGridProxy() = default;

void GameGridProxy::set_source(GameGridModel* source) {
    beginResetModel();
    // Old connections are cut before the pointer changes, so the previous source can no longer
    // reach this proxy.
    for (const auto& c : sourceConnections_) disconnect(c);
    sourceConnections_.clear();
    source_ = source;
    if (source_) {
        // The source model only ever resets; anything finer is taken as a
        // reset too, since positions shift when rows come or go.
        auto& c = sourceConnections_;
        // Each "about to" signal opens the proxy's reset, and its matching done signal closes it;
        // resetting_ pairs them.
        c.push_back(connect(source_, &QAbstractItemModel::modelAboutToBeReset, this,
                            &GameGridProxy::source_about_to_reset));
        c.push_back(
            connect(source_, &QAbstractItemModel::modelReset, this, &GameGridProxy::source_reset));
        c.push_back(connect(source_, &QAbstractItemModel::rowsAboutToBeInserted, this,
                            &GameGridProxy::source_about_to_reset));
        c.push_back(connect(source_, &QAbstractItemModel::rowsInserted, this,
                            &GameGridProxy::source_reset));
        c.push_back(connect(source_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                            &GameGridProxy::source_about_to_reset));
        c.push_back(
            connect(source_, &QAbstractItemModel::rowsRemoved, this, &GameGridProxy::source_reset));
        c.push_back(connect(source_, &QAbstractItemModel::layoutAboutToBeChanged, this,
                            &GameGridProxy::source_about_to_reset));
        c.push_back(connect(source_, &QAbstractItemModel::layoutChanged, this,
                            &GameGridProxy::source_reset));
        // dataChanged has no "about to" signal, so both halves run back to back.
        c.push_back(connect(source_, &QAbstractItemModel::dataChanged, this, [this] {
            source_about_to_reset();
            source_reset();
        }));
        // Besides the pointer being cleared, this resets the proxy and drops its connections and
        // cached columns.
        c.push_back(connect(source_, &QObject::destroyed, this, [this] { set_source(nullptr); }));
    }
    // Values read from a previous table are dropped before rebuild reads any, because a generation
    // check alone cannot tell two tables apart.
    drop_values();
    rebuild();
    endResetModel();
    // Scheduled after endResetModel, so views see the new rows before the filter column is read.
    prepare_filter_values_later();
}

void GameGridProxy::source_about_to_reset() {
    // A second "about to" signal before the matching done signal must not open a nested reset.
    if (resetting_) return;
    resetting_ = true;
    beginResetModel();
}

void GameGridProxy::source_reset() {
    // A done signal that arrives without its "about to" signal still gets a begin, so begin and
    // end stay paired.
    if (!resetting_) beginResetModel();
    drop_values();
    rebuild();
    resetting_ = false;
    endResetModel();
    prepare_filter_values_later();
}

// The filter column is read once the program is idle, so the first keystroke
// in the filter box after the rows change does not wait for the table.
void GameGridProxy::prepare_filter_values_later() {
    // A zero-delay single shot runs on a later event-loop pass. With this as its context, it does
    // not run once the proxy is destroyed.
    QTimer::singleShot(0, this, [this] {
        // Passing false reads only the texts, which is all the filter needs.
        if (table() && source_rows() > 0) values(filterColumn_, false);
    });
}

// --- Column values ---

std::shared_ptr<const ColumnValues> GameGridProxy::held_values(int column) const {
    const GameTable* t = table();
    if (!t || !valid_grid_column(column)) return nullptr;
    const auto& held = cache_[static_cast<std::size_t>(column)].values;
    // The generation comparison is what makes held values go stale after any table change, with no
    // explicit drop needed.
    return held && held->generation == t->generation() ? held : nullptr;
}

void GameGridProxy::drop_values() {
    for (Cached& c : cache_) c = Cached{};
}

std::shared_ptr<const ColumnValues> GameGridProxy::values(int column, bool ranked) const {
    GameTable* t = table();
    if (!t || !valid_grid_column(column)) return nullptr;
    const std::uint64_t generation = t->generation();
    // wanted refers into the mutable cache, which is how this const method can fill it.
    Cached& wanted = cache_[static_cast<std::size_t>(column)];
    // Ranking works on a copy rather than in place, because earlier callers may still hold the
    // shared unranked object.
    if (ranked && wanted.values && wanted.values->generation == generation &&
        !wanted.values->ranked) {
        // Read for the filter first: the texts are kept, only the order is added.
        auto values = std::make_shared<ColumnValues>(*wanted.values);
        rank_values(*values);
        wanted.values = std::move(values);
    }
    // The slot is emptied first when missing or stale, so it is not counted as kept below.
    if (!wanted.values || wanted.values->generation != generation) {
        wanted.values.reset();
        int kept = 0;
        for (Cached& c : cache_) {
            // Entries of other columns from an older generation are freed too; kept counts only
            // current ones.
            if (c.values && c.values->generation != generation) c.values.reset();
            if (c.values) ++kept;
        }
        // Drop the least recently used columns that no setting needs.
        while (kept >= kMaxCachedColumns) {
            // The loop runs while kept is at the limit, so one slot is left for the new column.
            // For example, 4 kept means one is dropped, and 3 plus the new one makes 4.
            Cached* oldest = nullptr;
            for (int i = 0; i < kGridColumnCount; ++i) {
                Cached& c = cache_[static_cast<std::size_t>(i)];
                if (!c.values || i == sortColumn_ || i == filterColumn_ || i == groupColumn_)
                    continue;
                // lastUse values come from useCounter_, so the smallest one marks the least
                // recently returned column.
                if (!oldest || c.lastUse < oldest->lastUse) oldest = &c;
            }
            if (!oldest) break;
            oldest->values.reset();
            --kept;
        }
        const GameField field = grid_column_info(static_cast<GridColumn>(column)).field;
        // ranked decides whether read_column_values also computes the order of the values.
        wanted.values = std::make_shared<const ColumnValues>(read_column_values(*t, field, ranked));
    }
    // Cache hits are stamped as well, so eviction order follows actual reads.
    wanted.lastUse = ++useCounter_;
    return wanted.values;
}

// --- Order, filter, groups ---

void GameGridProxy::rebuild() {
    const int n = table() ? source_rows() : 0;
    const auto count = static_cast<std::size_t>(n);
    rows_.clear();
    groups_.clear();
    groupOfRank_.clear();
    // Every position starts as not shown (-1) and gets its view order at the end.
    viewOrderOf_.assign(count, -1);
    if (n == 0) return;

    // A column read while the table is being changed (inside a batch, before
    // the source resets) may not match the rows; it is then not used.
    const auto usable = [&](const std::shared_ptr<const ColumnValues>& v) {
        // For example, a column of 99 values read against 100 rows is ignored.
        return v && v->size() == count;
    };

    // A missing or unusable sort column reaches sorted_rows as null.
    const auto sortValues = sortColumn_ >= 0 ? values(sortColumn_) : nullptr;
    std::vector<int> order = sorted_rows(count, usable(sortValues) ? sortValues.get() : nullptr,
                                         sortOrder_ == Qt::DescendingOrder);

    if (!filterText_.isEmpty()) {
        // The filter looks at the texts only: a first keystroke does not wait
        // for the column's order.
        const auto filterValues = filterMatchesNothing_ ? nullptr : values(filterColumn_, false);
        // A null or mismatched filter column leaves the order unfiltered. The exception is a text
        // that no table text can hold, which empties the order.
        if (!usable(filterValues)) {
            if (filterMatchesNothing_) order.clear();
        } else {
            const std::vector<std::uint8_t> shown =
                filterValues->folded.rows_containing(foldedFilter_);
            // erase_if keeps the remaining positions in their sorted order.
            std::erase_if(order, [&](int p) { return !shown[static_cast<std::size_t>(p)]; });
        }
    }

    const auto groupValues = groupColumn_ >= 0 ? values(groupColumn_) : nullptr;
    if (groupColumn_ >= 0 && usable(groupValues)) {
        // Groups follow the grouping column's order; the other way round when
        // the grid is sorted by that column descending.
        const bool descending = sortColumn_ == groupColumn_ && sortOrder_ == Qt::DescendingOrder;
        std::vector<RowGroup> groups;
        // grouped_rows reorders the filtered positions so each group's games sit together. It also
        // reports each group's first index, count and rank.
        rows_ = grouped_rows(order, *groupValues, descending, groups);
        // Ranks run from 0 to distinct minus 1. A rank with no shown game stays at -1, which
        // relayout relies on to invalidate its header.
        groupOfRank_.assign(groupValues->distinct, -1);
        for (const RowGroup& g : groups) {
            // groups_.size() before push_back is the index the new group will get.
            groupOfRank_[g.rank] = static_cast<int>(groups_.size());
            groups_.push_back({g.first, g.count, g.rank});
        }
    } else {
        // Swapping avoids a copy; rows_ was emptied above.
        rows_.swap(order);
    }
    // Builds the inverse mapping; positions that were filtered out keep -1.
    for (std::size_t k = 0; k < rows_.size(); ++k)
        viewOrderOf_[static_cast<std::size_t>(rows_[k])] = static_cast<int>(k);
}

template <typename Change>
void GameGridProxy::relayout(Change&& change) {
    // Only rows come, go and move; the columns stay as they are. Under this
    // hint the selection model keeps one index per selected row rather than
    // one per cell, which matters with many rows selected.
    const auto hint = QAbstractItemModel::VerticalSortHint;
    // The empty parent list stands for the whole model.
    emit layoutAboutToBeChanged({}, hint);
    // Persistent indexes are read before change runs, so each one can be keyed by game or group
    // rather than by a row number that change invalidates.
    const QModelIndexList from = persistentIndexList();
    struct Item {
        bool group;
        int key;  // the table position, or the group's rank
        int column;
    };
    std::vector<Item> items;
    items.reserve(static_cast<std::size_t>(from.size()));
    for (const QModelIndex& i : from) {
        // Group headers are remembered by rank, because a group's index shifts with sorting and
        // filtering while its value's rank stays the same as long as the column values do.
        if (is_group(i))
            items.push_back({true,
                             static_cast<int>(groups_[static_cast<std::size_t>(i.row())].rank),
                             i.column()});
        else
            items.push_back({false, table_position(i), i.column()});
    }
    change();
    QModelIndexList to;
    to.reserve(from.size());
    for (const Item& it : items) {
        QModelIndex moved;
        if (it.group) {
            // A rank that no longer has a shown game yields an invalid index.
            if (it.key >= 0 && static_cast<std::size_t>(it.key) < groupOfRank_.size() &&
                groupOfRank_[static_cast<std::size_t>(it.key)] >= 0)
                moved = createIndex(groupOfRank_[static_cast<std::size_t>(it.key)], it.column,
                                    quintptr(0));
        } else if (const QModelIndex row = index_of_position(it.key); row.isValid()) {
            // index_of_position returns column 0; the saved column is put back, and the row's
            // internal id carries the new group.
            moved = createIndex(row.row(), it.column, row.internalId());
        }
        to.push_back(moved);
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, hint);
}

void GameGridProxy::sort(int column, Qt::SortOrder order) {
    // An out-of-range column, e.g. 999, becomes -1, which means table order.
    if (!valid_grid_column(column)) column = -1;
    if (column == sortColumn_ && order == sortOrder_) return;
    relayout([&] {
        sortColumn_ = column;
        sortOrder_ = order;
        rebuild();
    });
}

void GameGridProxy::set_filter_text(const QString& text) {
    if (text == filterText_) return;
    relayout([&] {
        filterText_ = text;
        // Folding is redone with every text, so foldedFilter_ and filterMatchesNothing_ always
        // describe filterText_.
        filterMatchesNothing_ = !fold_typed(text, foldedFilter_);
        rebuild();
    });
}

void GameGridProxy::set_filter_column(int column) {
    // An invalid column falls back to the default rather than -1, because filtering always needs a
    // column.
    if (!valid_grid_column(column)) column = static_cast<int>(kDefaultFilterColumn);
    if (column == filterColumn_) return;
    relayout([&] {
        filterColumn_ = column;
        rebuild();
    });
}

void GameGridProxy::set_group_column(int column) {
    if (!valid_grid_column(column)) column = -1;
    if (column == groupColumn_) return;
    // Rows change parents: no layout change can say that, so it is a reset.
    beginResetModel();
    groupColumn_ = column;
    rebuild();
    endResetModel();
}

// --- Mapping ---

bool GameGridProxy::is_group(const QModelIndex& index) const {
    // In grouped mode, group headers are exactly the rows with internal id 0.
    return index.isValid() && index.model() == this && grouped() && index.internalId() == 0 &&
           static_cast<std::size_t>(index.row()) < groups_.size();
}

int GameGridProxy::view_order(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this) return -1;
    const quintptr id = index.internalId();
    std::size_t order = 0;
    if (!grouped()) {
        if (id != 0) return -1;
        order = static_cast<std::size_t>(index.row());
    } else {
        // id is the group index plus one; 0 marks a header, which has no view order.
        if (id == 0 || id > groups_.size()) return -1;
        const Group& g = groups_[id - 1];
        if (index.row() >= g.count) return -1;
        // For example, a group with first 10 and a child at row 2 gives view order 12.
        order = static_cast<std::size_t>(g.first + index.row());
    }
    return order < rows_.size() ? static_cast<int>(order) : -1;
}

int GameGridProxy::table_position(const QModelIndex& index) const {
    const int order = view_order(index);
    return order < 0 ? -1 : rows_[static_cast<std::size_t>(order)];
}

int GameGridProxy::group_of_view_order(int order) const {
    // groups_ has ascending first values, so upper_bound finds the first group starting after
    // order, and the one before it contains order. For example, firsts 0, 5 and 9 with order 7
    // give group 1.
    const auto it = std::upper_bound(groups_.begin(), groups_.end(), order,
                                     [](int o, const Group& g) { return o < g.first; });
    return static_cast<int>(it - groups_.begin()) - 1;
}

QModelIndex GameGridProxy::index_at_view_order(int order) const {
    if (order < 0 || static_cast<std::size_t>(order) >= rows_.size()) return {};
    if (!grouped()) return createIndex(order, 0, quintptr(0));
    const int g = group_of_view_order(order);
    if (g < 0) return {};
    return createIndex(order - groups_[static_cast<std::size_t>(g)].first, 0, quintptr(g + 1));
}

QModelIndex GameGridProxy::index_of_position(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= viewOrderOf_.size()) return {};
    // A position that is filtered out maps to -1, which index_at_view_order rejects.
    return index_at_view_order(viewOrderOf_[static_cast<std::size_t>(position)]);
}

QModelIndex GameGridProxy::find_prefix(const QString& text) const {
    std::string needle;
    if (rows_.empty() || text.isEmpty() || !fold_typed(text, needle)) return {};
    // With no sort column, the description column is searched.
    const int column = sortColumn_ >= 0 ? sortColumn_ : static_cast<int>(GridColumn::romdesc);
    const auto v = values(column, false);
    if (!v) return {};
    // compare gives a negative, zero or positive result for a row's text prefix against the
    // needle. A position beyond the values reads as empty text.
    const auto compare = [&](std::size_t order) {
        const auto p = static_cast<std::size_t>(rows_[order]);
        const std::string_view t = p < v->size() ? v->folded[p] : std::string_view();
        return t.substr(0, needle.size()).compare(needle);
    };
    const std::size_t n = rows_.size();
    // Shown in the order of the searched texts: their beginnings are in
    // order too, so the matches stand together and a binary search finds
    // the first. Numbers are not in the order of their texts.
    const bool inTextOrder = sortColumn_ >= 0 && !v->numeric && v->size() == viewOrderOf_.size() &&
                             (!grouped() || groupColumn_ == sortColumn_);
    // The sizes must match so every position has its text, and grouping by another column would
    // break the sorted run into separate groups.
    if (inTextOrder) {
        const bool descending = sortOrder_ == Qt::DescendingOrder;
        std::size_t lo = 0, hi = n;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            const int c = compare(mid);
            // This is a lower-bound search. In descending order larger prefixes come first, so the
            // test flips. For example, ascending ab, ba, bc with needle b stops at ba.
            if (descending ? c > 0 : c < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo < n && compare(lo) == 0 ? index_at_view_order(static_cast<int>(lo))
                                          : QModelIndex();
    }
    // Otherwise a linear scan in view order finds the first match.
    for (std::size_t k = 0; k < n; ++k)
        if (compare(k) == 0) return index_at_view_order(static_cast<int>(k));
    return {};
}

// --- QAbstractItemModel ---

QModelIndex GameGridProxy::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || !valid_grid_column(column)) return {};
    if (!parent.isValid()) {
        // Top-level rows are game rows when flat and group headers when grouped; both carry id 0.
        if (row >= rowCount()) return {};
        return createIndex(row, column, quintptr(0));
    }
    if (!is_group(parent) || parent.column() != 0) return {};
    if (row >= groups_[static_cast<std::size_t>(parent.row())].count) return {};
    // A child carries its group index plus one, so parent can rebuild the header index without a
    // search.
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex GameGridProxy::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.model() != this || child.internalId() == 0 || !grouped())
        return {};
    // The header's row is the group index, in column 0.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
}

int GameGridProxy::rowCount(const QModelIndex& parent) const {
    // Top-level rows are the groups when grouped, otherwise the shown games.
    if (!parent.isValid()) return grouped() ? group_count() : game_count();
    if (parent.column() != 0 || !is_group(parent)) return 0;
    return groups_[static_cast<std::size_t>(parent.row())].count;
}

int GameGridProxy::columnCount(const QModelIndex&) const {
    return kGridColumnCount;
}

// Because this goes through rowCount, headers with games expand and game rows never do.
bool GameGridProxy::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

QString GameGridProxy::group_caption(int group) const {
    const Group& g = groups_[static_cast<std::size_t>(group)];
    const int position = rows_[static_cast<std::size_t>(g.first)];
    // The first game's text stands for the whole group. For example, caption Year, value 1985 and
    // 12 games give "Year: 1985 (12)".
    const QString value =
        source_ ? source_->index(position, groupColumn_).data().toString() : QString();
    return QString::fromLatin1(grid_column_info(static_cast<GridColumn>(groupColumn_)).caption) +
           QStringLiteral(": ") + value + QStringLiteral(" (") + QString::number(g.count) +
           QStringLiteral(")");
}

QVariant GameGridProxy::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.model() != this) return {};
    if (is_group(index)) {
        if (role == GroupRowRole) return true;
        // Only column 0 of a header shows text; its other cells stay empty.
        if (role == Qt::DisplayRole && index.column() == 0) return group_caption(index.row());
        return {};
    }
    if (role == GroupRowRole) return false;
    const int position = table_position(index);
    if (position < 0 || !source_) return {};
    // Game cells pass every role through to the source at the mapped table position.
    return source_->index(position, index.column()).data(role);
}

QVariant GameGridProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || !valid_grid_column(section)) return {};
    const GridColumnInfo& info = grid_column_info(static_cast<GridColumn>(section));
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromLatin1(info.caption);
        // A first click on a header sorts ascending, whatever the style.
        case Qt::InitialSortOrderRole:
            return static_cast<int>(Qt::AscendingOrder);
        default:
            return {};
    }
}

Qt::ItemFlags GameGridProxy::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Read-only: selectable, never editable.
    if (is_group(index)) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace tav
