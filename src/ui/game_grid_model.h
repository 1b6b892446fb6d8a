// The game grid's Qt model: a read-only table over the game table's rows
// (read through the table's own row cache, never copied), and the proxy
// that sorts on raw values and filters ignoring letter case.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/game_table.h"

namespace tav {

// The grid's columns in design order.
enum class GridColumn {
    romdesc,
    emuname,
    romname,
    year,
    manufacturer,
    date,
    thefilesize,
    parentrom,
    therompath,
    working,
    clone,
    uniquenumber,
    Genre,
    Category,
    Driver,
    Resolution,
    VerAdded,
    BIOS,
    Mature,
    ROMSET,
    Count
};

inline constexpr int kGridColumnCount = static_cast<int>(GridColumn::Count);

struct GridColumnInfo {
    GameField field;      // the game table's field shown in the column
    const char* caption;  // header text
    int width;            // default width in pixels (hidden columns: a usable width)
    bool shown;           // visible in the design layout
};

const GridColumnInfo& grid_column_info(GridColumn column);
// The column sorted ascending in the design layout.
inline constexpr GridColumn kDefaultSortColumn = GridColumn::romname;

class GameGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The value sorting compares: a number for numeric fields, the date
    // serial for the date, the text otherwise.
    static constexpr int SortRole = Qt::UserRole + 1;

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

    // The shown text and the sort value of a row's column.
    static QString display_text(const TableRow& row, GridColumn column);
    static QVariant sort_value(const TableRow& row, GridColumn column);

private:
    GameTable* table_ = nullptr;
    int rows_ = 0;
    std::uint64_t generation_ = 0;
};

// Sorts on GameGridModel::SortRole and filters ignoring letter case. The
// values of a column are read from the table once (in table order, which
// suits the table's row cache) and kept until the rows change, so repeated
// sorts and each filter keystroke compare in memory.
class GameGridProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit GameGridProxy(QObject* parent = nullptr);

    // Shows only the rows whose filter key column contains `text`, ignoring
    // letter case; "" shows every row. Refilters and re-sorts in one pass,
    // which stays fast however many rows come and go.
    void set_filter_text(const QString& text);
    const QString& filter_text() const { return filterText_; }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    struct SortKeys {
        int column = -1;
        std::vector<double> numbers;  // the value, or the rank of a text
    };
    struct FilterTexts {
        int column = -1;
        std::vector<std::string> texts;  // case-folded 8-bit texts
    };
    void drop_cached() const;
    const SortKeys& sort_keys(int column) const;
    const FilterTexts& filter_texts(int column) const;

    mutable SortKeys keys_;
    mutable FilterTexts filter_;
    QString filterText_;
    std::string foldedFilter_;
};

}  // namespace tav
