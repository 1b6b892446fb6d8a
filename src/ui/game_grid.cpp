/*
 * Builds the game grid as a filter line edit above a tree view that shows a GameGridModel through
 * a GameGridProxy, which does the filtering, sorting and grouping. A QTreeView subclass turns keys
 * and mouse clicks into the grid's signals and paints group rows as one bold line. The grid
 * records the table position of each new current game row in remembered_ and uses it after a model
 * reset to put the selection back. Column widths are kept in widths_ apart from the header, so
 * hidden columns and the stretched last column have a width to return to. layout_state and
 * apply_layout carry order, widths, visibility, sort and grouping to and from a GridLayout.
 */
#include "ui/game_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "catalogue/game_table.h"
#include "ui/game_grid_model.h"
#include "ui/game_grid_proxy.h"

namespace tav {

// The rows themselves: keys, clicks and the painting of group rows.
class GameGridView : public QTreeView {
public:
    // The view's parent is the grid; as GameGrid's friend it reaches the grid's proxy_ and private
    // methods through grid_.
    explicit GameGridView(GameGrid* grid) : QTreeView(grid), grid_(grid) {}

protected:
    // Every key path except Delete ends by asking for a selection refresh, because the key may
    // have moved the current row; Delete returns before that.
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Delete:
                event->accept();
                emit grid_->deleteRequested();
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter: {
                event->accept();
                const QModelIndex current = currentIndex();
                // Return on a group row opens or closes it; on a game row it asks to play, unless
                // there is no table or the table has no rows.
                if (grid_->proxy_->is_group(current))
                    setExpanded(current, !isExpanded(current));
                else if (!grid_->is_empty())
                    emit grid_->playRequested();
                break;
            }
            default:
                QTreeView::keyPressEvent(event);
        }
        emit grid_->selectionRefreshRequested();
    }

    // Replaces the view's built-in type-ahead with the grid's search, which matches through the
    // proxy's find_prefix.
    void keyboardSearch(const QString& text) override { grid_->type_to_search(text); }

    void mousePressEvent(QMouseEvent* event) override {
        // The base class runs first, so the selection has already moved when the refresh is asked
        // for.
        QTreeView::mousePressEvent(event);
        emit grid_->selectionRefreshRequested();
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override {
        // The base call still runs, so a double click on a group row opens or closes it as a tree
        // view does; only a hit with a table position of zero or more counts as a game.
        QTreeView::mouseDoubleClickEvent(event);
        if (event->button() != Qt::LeftButton) return;
        if (grid_->proxy_->table_position(indexAt(event->position().toPoint())) >= 0)
            emit grid_->playRequested();
    }

    // A group row is one line across the whole width: its branch mark and
    // "<caption>: <value> (<count>)" in bold, whatever columns are shown.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override {
        if (!grid_->proxy_->is_group(index)) {
            QTreeView::drawRow(painter, option, index);
            return;
        }
        // The row runs from the viewport's left edge to its right, so the caption covers every
        // column and stays put when the view scrolls sideways.
        const QRect row(0, option.rect.top(), viewport()->width(), option.rect.height());
        const bool selected = selectionModel() && selectionModel()->isSelected(index);
        // The colour group follows the view's state, so a selected group row dims like a game row
        // when the view loses focus.
        const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
                                           : hasFocus() ? QPalette::Active
                                                        : QPalette::Inactive;
        // Unselected group rows get the alternate base colour to stand apart from game rows.
        painter->fillRect(row, option.palette.brush(group, selected ? QPalette::Highlight
                                                                    : QPalette::AlternateBase));
        // The branch mark takes the first indentation() pixels; with an indentation of 20 and a
        // viewport 600 wide, the text box runs from x 24 to 596 and longer captions end in an
        // ellipsis.
        drawBranches(painter, QRect(row.left(), row.top(), indentation(), row.height()), index);
        // Saving and restoring keeps the bold font and pen from reaching the painting that
        // follows.
        painter->save();
        QFont font = option.font;
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(
            option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect textRect = row.adjusted(indentation() + 4, 0, -4, 0);
        const QString text = QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight,
                                                           textRect.width());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
        // The base class's focus frame is not drawn for group rows, so the current group row gets
        // one across the full width here.
        if (hasFocus() && currentIndex() == index) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = row;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
        }
    }

private:
    GameGrid* grid_;
};

GameGrid::GameGrid(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    filter_ = new QLineEdit(this);
    filter_->setObjectName("gridFilter");
    filter_->setPlaceholderText("Filter descriptions");
    filter_->setClearButtonEnabled(true);
    layout->addWidget(filter_);

    // The model starts with no table; set_table supplies one. Every index the view hands out is a
    // proxy index.
    model_ = new GameGridModel(nullptr, this);
    proxy_ = new GameGridProxy(this);
    proxy_->set_source(model_);

    view_ = new GameGridView(this);
    view_->setModel(proxy_);
    // Every row is one line high, so 100,000 rows lay out without measuring.
    view_->setUniformRowHeights(true);
    // Root decoration stays off while the list is flat; group_by turns it on so group rows show
    // their branch marks.
    view_->setRootIsDecorated(false);
    view_->setAllColumnsShowFocus(true);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Columns that do not fit stay within reach instead of being squeezed.
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(view_, 1);
    // Focus given to the grid goes to the view, so keys reach the view's handler.
    setFocusProxy(view_);

    QHeaderView* header = view_->header();
    header->setSectionsMovable(true);
    header->setFirstSectionMovable(true);
    header->setSectionsClickable(true);
    // The last shown section fills the remaining width, which is why the resize handler below
    // skips it and restore_section_widths treats it apart.
    header->setStretchLastSection(true);
    header->setSortIndicatorShown(true);
    header->setContextMenuPolicy(Qt::CustomContextMenu);

    // One kept width per column, starting from each column's default in grid_column_info.
    widths_.resize(kGridColumnCount);
    for (int c = 0; c < kGridColumnCount; ++c)
        widths_[static_cast<std::size_t>(c)] = grid_column_info(static_cast<GridColumn>(c)).width;

    // Each change of the box filters first, then after_filter keeps the current row in sight or
    // picks the first row.
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        proxy_->set_filter_text(text);
        after_filter();
    });
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { current_changed(current); });
    // A reset loses the current index, so the selection is rebuilt from remembered_.
    connect(proxy_, &QAbstractItemModel::modelReset, this, [this] { follow_selection(); });
    // After a sort the current row stays in sight.
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, [this] {
        if (view_->currentIndex().isValid()) view_->scrollTo(view_->currentIndex());
    });
    connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        emit contextMenuRequested(view_->viewport()->mapToGlobal(pos));
    });
    connect(header, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { show_header_menu(pos); });
    // A zero size, as the header reports when a section is hidden, is skipped so the kept width
    // survives hiding.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // The stretched last column's size is the grid's, not a width to keep.
        if (valid_grid_column(column) && size > 0 && column != last_shown_column())
            widths_[static_cast<std::size_t>(column)] = size;
    });

    apply_layout(design_grid_layout());
    // Sorting is turned on only after the default layout has set the sort column and order.
    view_->setSortingEnabled(true);
}

GameGrid::~GameGrid() {
    // The children (models, view, filter box) are deleted after this part of
    // the object is gone, and their last signals (the model's destruction
    // resets the proxy) must not run this class's slots then.
    for (QObject* part : findChildren<QObject*>()) disconnect(part, nullptr, this, nullptr);
    // The table must not call back into a model that is going away.
    model_->set_table(nullptr);
}

QTreeView* GameGrid::view() const {
    return view_;
}

void GameGrid::set_table(GameTable* table) {
    // Setting the same table again keeps remembered_ and so the selected game.
    if (table == model_->table()) return;
    // Other rows: the selection starts again at the first game.
    remembered_ = 0;
    model_->set_table(table);
}

GameTable* GameGrid::table() const {
    return model_->table();
}

bool GameGrid::is_empty() const {
    // Counts the model's rows, not the view's: a filter that hides every game does not make the
    // grid empty.
    return !table() || model_->rowCount() == 0;
}

// --- Current row and selection ---

void GameGrid::current_changed(const QModelIndex& current) {
    // An invalid index, as during a reset, leaves remembered_ alone.
    if (!current.isValid()) return;
    const int position = proxy_->table_position(current);
    // Group rows give a negative position and keep the last game's position, but still trigger a
    // refresh.
    if (position >= 0) remembered_ = position;
    emit selectionRefreshRequested();
}

void GameGrid::make_current(const QModelIndex& index) {
    if (!index.isValid()) return;
    // The parent group is opened so a game inside a collapsed group is visible; ClearAndSelect
    // with Rows leaves it the only selected row.
    if (index.parent().isValid()) view_->expand(index.parent());
    view_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
}

void GameGrid::follow_selection() {
    GameTable* t = table();
    if (!t || proxy_->game_count() == 0) return;
    // The same position when it is still there, else the last row.
    const int position = std::min(remembered_, t->row_count() - 1);
    QModelIndex index = proxy_->index_of_position(position);
    if (!index.isValid()) index = proxy_->index_at_view_order(0);
    make_current(index);
}

void GameGrid::after_filter() {
    const QModelIndex current = view_->currentIndex();
    if (current.isValid())
        view_->scrollTo(current);
    else if (proxy_->game_count() > 0)
        make_current(proxy_->index_at_view_order(0));
}

int GameGrid::current_table_position() const {
    return proxy_->table_position(view_->currentIndex());
}

void GameGrid::set_current_table_position(int position) {
    GameTable* t = table();
    // The position is checked against all of the table's rows, filtered ones included.
    if (!t || position < 0 || position >= model_->rowCount()) return;
    QModelIndex index = proxy_->index_of_position(position);
    if (!index.isValid() && !filter_text().isEmpty()) {
        // setText emits textChanged at once, so the proxy is already unfiltered when the next line
        // looks the position up again.
        set_filter_text(QString());
        index = proxy_->index_of_position(position);
    }
    if (!index.isValid()) return;
    make_current(index);
    remembered_ = position;
}

// Marks follow view order, so the result is in view order whatever order the selection ranges come
// in; group rows have an order below zero and are skipped. Ranges over rows 5 to 6 and then row 2
// give the positions at orders 2, 5 and 6.
std::vector<int> GameGrid::selected_table_positions() const {
    const auto& rows = proxy_->positions_in_view_order();
    std::vector<char> selected(rows.size(), 0);
    for (const QItemSelectionRange& range : view_->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const int order = proxy_->view_order(proxy_->index(row, 0, range.parent()));
            if (order >= 0) selected[static_cast<std::size_t>(order)] = 1;
        }
    }
    std::vector<int> positions;
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (selected[k]) positions.push_back(rows[k]);
    return positions;
}

// --- Filter and search ---

void GameGrid::set_filter_text(const QString& text) {
    // The box's change applies the filter.
    if (filter_->text() != text) filter_->setText(text);
}

QString GameGrid::filter_text() const {
    return proxy_->filter_text();
}

void GameGrid::type_to_search(const QString& text) {
    // Empty text or text with non-printable characters, such as control keys, is ignored.
    if (text.isEmpty() ||
        std::any_of(text.begin(), text.end(), [](QChar c) { return !c.isPrint(); }))
        return;
    // A pause longer than the keyboard input interval starts a new search: "s" then "t" quickly
    // search "st"; after a pause, "x" searches "x" alone.
    if (!lastTyped_.isValid() || lastTyped_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    lastTyped_.start();
    typed_ += text;
    const QModelIndex hit = proxy_->find_prefix(typed_);
    // A miss still keeps the typed text, so further quick keys extend a prefix that did not match.
    if (hit.isValid()) make_current(hit);
}

// --- Columns, sorting, grouping ---

void GameGrid::sort_by(std::optional<GridColumn> column, Qt::SortOrder order) {
    // Through the view, so the header's sort mark shows the same.
    view_->sortByColumn(column ? static_cast<int>(*column) : -1, order);
}

std::optional<GridColumn> GameGrid::sort_column() const {
    const int c = proxy_->sort_column();
    return valid_grid_column(c) ? std::optional(static_cast<GridColumn>(c)) : std::nullopt;
}

Qt::SortOrder GameGrid::sort_order() const {
    return proxy_->sort_order();
}

void GameGrid::group_by(GridColumn column) {
    view_->setRootIsDecorated(true);
    proxy_->set_group_column(static_cast<int>(column));
}

void GameGrid::ungroup() {
    view_->setRootIsDecorated(false);
    proxy_->set_group_column(-1);
}

std::optional<GridColumn> GameGrid::group_column() const {
    const int c = proxy_->group_column();
    return valid_grid_column(c) ? std::optional(static_cast<GridColumn>(c)) : std::nullopt;
}

void GameGrid::set_column_shown(GridColumn column, bool shown) {
    const int c = static_cast<int>(column);
    QHeaderView* header = view_->header();
    // Nothing to do when the column is already in the asked state: for shown true, a section not
    // hidden makes false != true, which returns.
    if (header->isSectionHidden(c) != shown) return;
    // Hiding is refused while only one column is shown.
    if (!shown && header->count() - header->hiddenSectionCount() <= 1) return;
    header->setSectionHidden(c, !shown);
    // The column that stretched before keeps its own width again, so the
    // newly shown one is not left the few pixels that remain.
    restore_section_widths();
}

int GameGrid::last_shown_column() const {
    const QHeaderView* header = view_->header();
    // Walks visual places from the right and maps each to its logical index, since moved columns
    // make the two differ.
    for (int v = header->count() - 1; v >= 0; --v) {
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical)) return logical;
    }
    return -1;
}

void GameGrid::restore_section_widths() {
    QHeaderView* header = view_->header();
    const int last = last_shown_column();
    for (int c = 0; c < kGridColumnCount; ++c) {
        if (header->isSectionHidden(c) || c == last) continue;
        header->resizeSection(c, widths_[static_cast<std::size_t>(c)]);
    }
    // The stretched column gets at least its kept width: kept 100 and stretched to 340 stays 340;
    // stretched to only 60 becomes 100, and the horizontal scroll bar takes up the rest.
    if (last >= 0)
        header->resizeSection(
            last, std::max(widths_[static_cast<std::size_t>(last)], header->sectionSize(last)));
}

bool GameGrid::column_shown(GridColumn column) const {
    return !view_->header()->isSectionHidden(static_cast<int>(column));
}

int GameGrid::column_width(GridColumn column) const {
    return widths_[static_cast<std::size_t>(column)];
}

void GameGrid::set_column_width(GridColumn column, int width) {
    const int c = static_cast<int>(column);
    // A shown column is always wide enough to read; a layout file saved with
    // a squeezed column must not keep it out of sight.
    width = std::clamp(width, kMinColumnWidth, kGridLayoutMaxWidth);
    widths_[static_cast<std::size_t>(c)] = width;
    // A hidden column only has its width stored, for when it is shown again.
    if (column_shown(column)) view_->header()->resizeSection(c, width);
}

std::vector<GridColumn> GameGrid::column_order() const {
    std::vector<GridColumn> order;
    const QHeaderView* header = view_->header();
    for (int v = 0; v < header->count(); ++v)
        order.push_back(static_cast<GridColumn>(header->logicalIndex(v)));
    return order;
}

void GameGrid::move_column(GridColumn column, int place) {
    QHeaderView* header = view_->header();
    // Out-of-range places are clamped: place 99 with ten columns becomes 9. moveSection works in
    // visual places.
    place = std::clamp(place, 0, header->count() - 1);
    const int from = header->visualIndex(static_cast<int>(column));
    if (from != place) header->moveSection(from, place);
}

GridLayout GameGrid::layout_state() const {
    GridLayout layout;
    for (GridColumn c : column_order())
        layout.columns.push_back({c, column_width(c), column_shown(c)});
    layout.sortColumn = sort_column();
    // Descending is stored only when a sort column is set.
    layout.sortDescending = layout.sortColumn && sort_order() == Qt::DescendingOrder;
    layout.groupColumn = group_column();
    return layout;
}

void GameGrid::apply_layout(const GridLayout& layout) {
    const bool anyShown = std::any_of(layout.columns.begin(), layout.columns.end(),
                                      [](const GridLayoutColumn& c) { return c.shown; });
    // A layout that shows no column is ignored as a whole.
    if (!anyShown) return;
    int place = 0;
    // Moving each listed column to the next place leaves them at places 0, 1, 2 and so on in the
    // layout's order, with any unlisted column after them.
    for (const GridLayoutColumn& c : layout.columns) move_column(c.column, place++);
    // Show before hiding, so there is always a column left to show.
    for (const GridLayoutColumn& c : layout.columns) {
        if (!c.shown) continue;
        set_column_shown(c.column, true);
        set_column_width(c.column, c.width);
    }
    for (const GridLayoutColumn& c : layout.columns) {
        if (c.shown) continue;
        // The width is stored before hiding so the column shows with it later.
        set_column_width(c.column, c.width);
        set_column_shown(c.column, false);
    }
    sort_by(layout.sortColumn, layout.sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (layout.groupColumn)
        group_by(*layout.groupColumn);
    else
        ungroup();
}

bool GameGrid::save_layout(const std::string& path, const std::string& viewName) const {
    return save_grid_layout(path, viewName, layout_state());
}

bool GameGrid::restore_layout(const std::string& path, const std::string& viewName) {
    const auto layout = load_grid_layout(path, viewName);
    if (!layout) return false;
    apply_layout(*layout);
    return true;
}

// --- Header menu ---

QMenu* GameGrid::make_header_menu(int column) {
    auto* menu = new QMenu(this);
    const QHeaderView* header = view_->header();
    // True when only one column is shown; its entry is then disabled.
    const bool lastShown = header->count() - header->hiddenSectionCount() <= 1;
    for (int c = 0; c < kGridColumnCount; ++c) {
        const auto gc = static_cast<GridColumn>(c);
        QAction* action = menu->addAction(QString::fromLatin1(grid_column_info(gc).caption));
        action->setCheckable(true);
        action->setChecked(column_shown(gc));
        // The last shown column cannot be hidden.
        action->setEnabled(!(lastShown && column_shown(gc)));
        connect(action, &QAction::toggled, this,
                [this, gc](bool shown) { set_column_shown(gc, shown); });
    }
    menu->addSeparator();
    QAction* group = menu->addAction("Group by this column");
    // The column comes from logicalIndexAt, which is -1 past the last section; grouping is offered
    // only for a real column that is not already the group column.
    group->setEnabled(valid_grid_column(column) && proxy_->group_column() != column);
    connect(group, &QAction::triggered, this, [this, column] {
        if (valid_grid_column(column)) group_by(static_cast<GridColumn>(column));
    });
    QAction* ungroupAction = menu->addAction("Ungroup");
    ungroupAction->setEnabled(proxy_->grouped());
    connect(ungroupAction, &QAction::triggered, this, [this] { ungroup(); });
    return menu;
}

void GameGrid::show_header_menu(const QPoint& pos) {
    QHeaderView* header = view_->header();
    // exec blocks until the menu closes, then unique_ptr deletes the menu and the actions'
    // connections with it.
    std::unique_ptr<QMenu> menu(make_header_menu(header->logicalIndexAt(pos)));
    menu->exec(header->mapToGlobal(pos));
}

}  // namespace tav
