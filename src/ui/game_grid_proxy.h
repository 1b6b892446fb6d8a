// The game grid's view model over GameGridModel: sorts, filters and groups
// the table's rows without copying them. It keeps the order as a list of
// table positions (view order -> position) built from column values read
// once per column (grid_column_values.h). Flat, its rows are the games;
// grouped, its top-level rows are one header per distinct value of the
// grouping column and the games are their children.
#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/grid_column_values.h"
#include "ui/game_grid_model.h"

namespace tav {

class GameGridProxy : public QAbstractItemModel {
    Q_OBJECT
public:
    // True on a group's header row, false on a game row.
    static constexpr int GroupRowRole = Qt::UserRole + 20;

    explicit GameGridProxy(QObject* parent = nullptr);
    ~GameGridProxy() override;

    // The model whose rows are shown (or none); resets.
    void set_source(GameGridModel* source);
    GameGridModel* source() const { return source_; }

    // Sorts by `column` (-1: table order). Equal values keep table order,
    // texts compare ignoring letter case, numbers and dates by value.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sort_column() const { return sortColumn_; }
    Qt::SortOrder sort_order() const { return sortOrder_; }

    // Shows only the games whose text in the filter column contains `text`,
    // ignoring letter case; "" shows every game.
    void set_filter_text(const QString& text);
    const QString& filter_text() const { return filterText_; }
    void set_filter_column(int column);
    int filter_column() const { return filterColumn_; }
    // The prepared values of a column when they were read since the rows
    // last changed; null otherwise (nothing is read for it).
    std::shared_ptr<const ColumnValues> held_values(int column) const;

    // Groups by `column`; -1 returns to the flat list. Resets the model.
    void set_group_column(int column);
    int group_column() const { return groupColumn_; }
    bool grouped() const { return groupColumn_ >= 0; }
    int group_count() const { return static_cast<int>(groups_.size()); }

    // Game rows shown (in every group).
    int game_count() const { return static_cast<int>(rows_.size()); }
    bool is_group(const QModelIndex& index) const;
    // The table position of a game row; -1 for a group row or no row.
    int table_position(const QModelIndex& index) const;
    // The game row (column 0) of a table position; invalid when not shown.
    QModelIndex index_of_position(int position) const;
    // A game row's place in view order (groups one after another), 0-based;
    // -1 for a group row or no row.
    int view_order(const QModelIndex& index) const;
    // The table positions of the shown games in view order.
    const std::vector<int>& positions_in_view_order() const { return rows_; }
    // The game row at a place in view order.
    QModelIndex index_at_view_order(int order) const;

    // The first game row in view order whose text in the sort column (the
    // description column when unsorted) starts with `text`, ignoring letter
    // case; invalid when none does.
    QModelIndex find_prefix(const QString& text) const;

    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Group {
        int first = 0;  // into rows_
        int count = 0;
        std::uint32_t rank = 0;  // of the grouping column's value
    };

    GameTable* table() const { return source_ ? source_->table() : nullptr; }
    int source_rows() const { return source_ ? source_->rowCount() : 0; }
    // The prepared values of a column, read from the table when missing or
    // stale; `ranked` when the order of its values is needed too.
    std::shared_ptr<const ColumnValues> values(int column, bool ranked = true) const;
    void drop_values();
    void prepare_filter_values_later();

    void rebuild();  // order, filter and groups from the current settings
    // Runs `change` as a layout change: persistent indexes follow their game
    // or group, or become invalid when it is no longer shown.
    template <typename Change>
    void relayout(Change&& change);
    void source_about_to_reset();
    void source_reset();

    int group_of_view_order(int order) const;
    QString group_caption(int group) const;

    QPointer<GameGridModel> source_;
    std::vector<QMetaObject::Connection> sourceConnections_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    int filterColumn_ = static_cast<int>(kDefaultFilterColumn);
    QString filterText_;
    std::string foldedFilter_;
    bool filterMatchesNothing_ = false;  // the text has characters no table text has
    int groupColumn_ = -1;
    bool resetting_ = false;  // between the source's "about to" signal and its change

    std::vector<int> rows_;         // view order -> table position
    std::vector<int> viewOrderOf_;  // table position -> view order, -1 when not shown
    std::vector<Group> groups_;     // grouped: in view order
    std::vector<int> groupOfRank_;  // grouped: rank -> group, -1 when not shown

    struct Cached {
        std::shared_ptr<const ColumnValues> values;
        std::uint64_t lastUse = 0;
    };
    mutable std::array<Cached, kGridColumnCount> cache_;
    mutable std::uint64_t useCounter_ = 0;
};

}  // namespace tav
