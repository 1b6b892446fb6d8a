/*
 * Shows a GameTable's rows as a flat, read-only Qt table whose cell texts are fetched from the
 * table only when a view asks for them. The model registers itself as the table's change listener.
 * refresh compares the table's row count and generation with the values saved at the last reset,
 * and resets the whole model only when either one differs. Views therefore see every table change
 * as a full reset. Columns and captions come from the grid column descriptions, and integer and
 * real fields are right-aligned.
 */
#include "ui/game_grid_model.h"

#include "ui/qt_text.h"

namespace tav {

// --- GameGridModel ---

GameGridModel::GameGridModel(GameTable* table, QObject* parent) : QAbstractTableModel(parent) {
    set_table(table);
}

GameGridModel::~GameGridModel() {
    // Clears the listener so the table can no longer call refresh on a destroyed model.
    if (table_) table_->set_change_listener({});
}

void GameGridModel::set_table(GameTable* table) {
    beginResetModel();
    // Only a different previous table loses its listener; setting the same table again simply
    // replaces its listener below.
    if (table_ && table_ != table) table_->set_change_listener({});
    table_ = table;
    rows_ = table_ ? table_->row_count() : 0;
    generation_ = table_ ? table_->generation() : 0;
    if (table_) table_->set_change_listener([this] { refresh(); });
    endResetModel();
}

void GameGridModel::refresh() {
    const int rows = table_ ? table_->row_count() : 0;
    const std::uint64_t generation = table_ ? table_->generation() : 0;
    // Either value differing is enough. For example, an edit that leaves 10 rows as 10 but bumps
    // the generation still resets the model.
    if (rows == rows_ && generation == generation_) return;
    beginResetModel();
    rows_ = rows;
    generation_ = generation;
    endResetModel();
}

int GameGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int GameGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kGridColumnCount;
}

QVariant GameGridModel::data(const QModelIndex& index, int role) const {
    // Rows are bounded by rows_, the count announced at the last reset, not by the table's live
    // count. A view therefore never reads past what it was told.
    if (!table_ || !index.isValid() || index.row() >= rows_ || !valid_grid_column(index.column()))
        return {};
    const auto column = static_cast<GridColumn>(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return display_text(table_->row_at(index.row()), column);
        case Qt::TextAlignmentRole: {
            const FieldType type = game_field_info(grid_column_info(column).field).type;
            if (type == FieldType::Integer || type == FieldType::Real)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        }
        default:
            return {};
    }
}

QVariant GameGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || !valid_grid_column(section)) return {};
    const GridColumnInfo& info = grid_column_info(static_cast<GridColumn>(section));
    if (role == Qt::DisplayRole) return QString::fromLatin1(info.caption);
    return {};
}

Qt::ItemFlags GameGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Read-only: selectable, never editable.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QString GameGridModel::display_text(const TableRow& row, GridColumn column) {
    // The date is held as "YYYY-MM-DD" and the size in kilobytes, as shown.
    return ui::game_text(field_text(row, grid_column_info(column).field));
}

}  // namespace tav
