// The game grid's source model: a read-only table over the game table's
// rows by position (read through the table's own row cache, never copied).
// GameGridProxy (game_grid_proxy.h) sorts, filters and groups it.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVariant>
#include <cstdint>

#include "catalogue/game_table.h"
#include "frontend/grid_columns.h"

namespace tav {

class GameGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The table must outlive the model (or be detached with set_table(nullptr)).
    explicit GameGridModel(GameTable* table, QObject* parent = nullptr);
    ~GameGridModel() override;

    // Shows another table (or none); resets the model.
    void set_table(GameTable* table);
    GameTable* table() const { return table_; }

    // Resets the model when the table changed since the last reset.
    void refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The shown text of a row's column.
    static QString display_text(const TableRow& row, GridColumn column);

private:
    GameTable* table_ = nullptr;
    int rows_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace tav
