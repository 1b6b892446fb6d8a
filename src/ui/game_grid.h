// The main window's game grid: every game of the table in a read-only list
// that the user sorts (header clicks), filters (the "Filter" box above it),
// groups, reorders and hides columns of (the header's menu), and searches by
// typing. It owns the selection: its current row is the selected game, which
// it reports as a table position.
#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "frontend/grid_columns.h"
#include "frontend/grid_layout.h"

class QLineEdit;
class QMenu;
class QTreeView;

namespace tav {

class GameTable;
class GameGridModel;
class GameGridProxy;
class GameGridView;

class GameGrid : public QWidget {
    Q_OBJECT
public:
    // Narrowest width a column is given, so a shown column can be read.
    static constexpr int kMinColumnWidth = 30;

    explicit GameGrid(QWidget* parent = nullptr);
    ~GameGrid() override;

    // Shows the rows of `table` (or none), the first game selected. The grid
    // follows the table's changes, keeping the selected position; the table
    // must outlive the grid or be detached with set_table(nullptr) first.
    void set_table(GameTable* table);
    GameTable* table() const;

    // Shows only the games whose description contains `text`, ignoring
    // letter case ("" shows all); the filter box shows the same text.
    void set_filter_text(const QString& text);
    QString filter_text() const;

    // Table position of the current game row; -1 when there is none.
    int current_table_position() const;
    // Selects that game alone, makes it current and scrolls to it (clearing
    // the filter when it hides the game). An unknown position does nothing.
    void set_current_table_position(int position);
    // Table positions of every selected game row, in view order.
    std::vector<int> selected_table_positions() const;
    // No table, or a table without rows.
    bool is_empty() const;

    // --- Columns, sorting and grouping (the header menu and the layout use these) ---
    void sort_by(std::optional<GridColumn> column, Qt::SortOrder order = Qt::AscendingOrder);
    std::optional<GridColumn> sort_column() const;
    Qt::SortOrder sort_order() const;
    // Groups the rows by the column's values; ungroup() returns to the flat list.
    void group_by(GridColumn column);
    void ungroup();
    std::optional<GridColumn> group_column() const;
    // Hiding the last shown column is refused.
    void set_column_shown(GridColumn column, bool shown);
    bool column_shown(GridColumn column) const;
    // Width in pixels; a hidden column keeps the width it will show with.
    int column_width(GridColumn column) const;
    void set_column_width(GridColumn column, int width);
    // Columns in the order shown (hidden ones included).
    std::vector<GridColumn> column_order() const;
    // Moves a column to a place (0-based) in the order shown.
    void move_column(GridColumn column, int place);

    GridLayout layout_state() const;
    void apply_layout(const GridLayout& layout);

    // Stores the layout (order, widths, visibility, sort, grouping) under
    // `viewName` in the file at `path`; false when it cannot be written.
    bool save_layout(const std::string& path, const std::string& viewName) const;
    // Restores the layout stored under `viewName`; a missing, unreadable or
    // malformed file changes nothing and gives false.
    bool restore_layout(const std::string& path, const std::string& viewName);

    // The header's menu for a column: every column to show or hide, "Group
    // by this column" and "Ungroup". The caller owns it.
    QMenu* make_header_menu(int column);

    QTreeView* view() const;
    QLineEdit* filter_edit() const { return filter_; }
    GameGridProxy* proxy() const { return proxy_; }

signals:
    // A click on the grid, any key but Delete, or a change of the current row.
    void selectionRefreshRequested();
    // Double click on a game row, or Return/Enter on one.
    void playRequested();
    void deleteRequested();
    // A right click on the rows' area, at this screen position.
    void contextMenuRequested(QPoint globalPos);

private:
    friend class GameGridView;

    // Search by typing: the typed text grows while keys come within the
    // keyboard input interval; a miss leaves the current row.
    void type_to_search(const QString& text);
    void current_changed(const QModelIndex& current);
    void make_current(const QModelIndex& index);
    // After a reset: back to the selected position, or the first row.
    void follow_selection();
    void after_filter();
    void show_header_menu(const QPoint& pos);
    // Logical index of the last column in view order that is shown; -1 for none.
    int last_shown_column() const;
    // Every shown column at its kept width, the last one at least at its own.
    void restore_section_widths();

    GameGridModel* model_ = nullptr;
    GameGridProxy* proxy_ = nullptr;
    GameGridView* view_ = nullptr;
    QLineEdit* filter_ = nullptr;
    std::vector<int> widths_;  // per column, kept while hidden
    int remembered_ = 0;       // table position of the selected game
    QString typed_;
    QElapsedTimer lastTyped_;
};

}  // namespace tav
