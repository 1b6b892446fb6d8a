#include "ui/game_grid_model.h"

#include <QSize>
#include <algorithm>
#include <array>
#include <string>

namespace tav {

namespace {

// Hidden columns have no design width; this one shows them readably.
constexpr int kHiddenWidth = 100;

constexpr std::array<GridColumnInfo, kGridColumnCount> kColumns{{
    {GameField::romdesc, "Game Description", 244, true},
    {GameField::emuname, "Emulator", 104, true},
    {GameField::romname, "Game Filename", 99, true},
    {GameField::year, "Year", 47, true},
    {GameField::manufacturer, "Manufacturer", 259, true},
    {GameField::date, "File Date", kHiddenWidth, false},
    {GameField::thefilesize, "File Size", kHiddenWidth, false},
    {GameField::parentrom, "Parent ROM", kHiddenWidth, false},
    {GameField::therompath, "Game File Path", kHiddenWidth, false},
    {GameField::working, "Working?", kHiddenWidth, false},
    {GameField::clone, "Clone?", kHiddenWidth, false},
    {GameField::uniquenumber, "Record Number", kHiddenWidth, false},
    {GameField::Genre, "Genre", kHiddenWidth, false},
    {GameField::Category, "Category", kHiddenWidth, false},
    {GameField::Driver, "Driver", kHiddenWidth, false},
    {GameField::Resolution, "Resolution", kHiddenWidth, false},
    {GameField::VerAdded, "Version Added", kHiddenWidth, false},
    {GameField::BIOS, "BIOS", kHiddenWidth, false},
    {GameField::Mature, "Adult Content?", kHiddenWidth, false},
    {GameField::ROMSET, "ROM Set", kHiddenWidth, false},
}};

// The 8-bit text compared when letter case is ignored.
std::string folded(const QString& text) {
    return text.toCaseFolded().toLatin1().toStdString();
}

// The table's texts are 8-bit; Latin-1 maps every byte to a character.
QString to_qstring(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

bool valid_column(int column) {
    return column >= 0 && column < kGridColumnCount;
}

}  // namespace

const GridColumnInfo& grid_column_info(GridColumn column) {
    return kColumns[static_cast<std::size_t>(column)];
}

// --- GameGridModel ---

GameGridModel::GameGridModel(GameTable* table, QObject* parent) : QAbstractTableModel(parent) {
    set_table(table);
}

GameGridModel::~GameGridModel() {
    if (table_) table_->set_change_listener({});
}

void GameGridModel::set_table(GameTable* table) {
    beginResetModel();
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
    if (!table_ || !index.isValid() || index.row() >= rows_ || !valid_column(index.column()))
        return {};
    const auto column = static_cast<GridColumn>(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return display_text(table_->row_at(index.row()), column);
        case SortRole:
            return sort_value(table_->row_at(index.row()), column);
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
    if (orientation != Qt::Horizontal || !valid_column(section)) return {};
    const GridColumnInfo& info = grid_column_info(static_cast<GridColumn>(section));
    if (role == Qt::DisplayRole) return QString::fromLatin1(info.caption);
    if (role == Qt::SizeHintRole) return QSize(info.width, -1);
    return {};
}

Qt::ItemFlags GameGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Read-only: selectable, never editable.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QString GameGridModel::display_text(const TableRow& row, GridColumn column) {
    // The date is held as "YYYY-MM-DD" and the size in kilobytes, as shown.
    return to_qstring(field_text(row, grid_column_info(column).field));
}

QVariant GameGridModel::sort_value(const TableRow& row, GridColumn column) {
    const GameField field = grid_column_info(column).field;
    switch (field) {
        case GameField::uniquenumber:
            return static_cast<double>(row.uniquenumber);
        case GameField::emurecno:
            return static_cast<double>(row.game.emurecno.get());
        case GameField::thefilesize:
            return static_cast<double>(row.game.thefilesize.get());
        case GameField::date:
            return date_serial(date_from_row_text(row.game.date.view()));
        default:
            return to_qstring(field_text(row, field));
    }
}

// --- GameGridProxy ---

GameGridProxy::GameGridProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(GameGridModel::SortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setFilterKeyColumn(static_cast<int>(GridColumn::romdesc));
    // Any change of the rows makes the cached values stale; drop them before
    // the proxy sorts and filters again on the reset.
    const auto drop = [this] { drop_cached(); };
    connect(this, &QAbstractProxyModel::sourceModelChanged, this, drop);
    connect(this, &QSortFilterProxyModel::sortCaseSensitivityChanged, this, drop);
    connect(this, &QSortFilterProxyModel::sortRoleChanged, this, drop);
    connect(this, &QSortFilterProxyModel::filterRoleChanged, this, drop);
    connect(this, &QAbstractProxyModel::sourceModelChanged, this, [this, drop] {
        if (!sourceModel()) return;
        connect(sourceModel(), &QAbstractItemModel::modelAboutToBeReset, this, drop);
        connect(sourceModel(), &QAbstractItemModel::rowsAboutToBeInserted, this, drop);
        connect(sourceModel(), &QAbstractItemModel::rowsAboutToBeRemoved, this, drop);
        connect(sourceModel(), &QAbstractItemModel::dataChanged, this, drop);
        connect(sourceModel(), &QAbstractItemModel::layoutAboutToBeChanged, this, drop);
    });
}

void GameGridProxy::drop_cached() const {
    keys_ = SortKeys{};
    filter_ = FilterTexts{};
}

const GameGridProxy::SortKeys& GameGridProxy::sort_keys(int column) const {
    const QAbstractItemModel* source = sourceModel();
    const int rows = source ? source->rowCount() : 0;
    const std::size_t n = static_cast<std::size_t>(rows);
    if (keys_.column == column && keys_.numbers.size() == n) return keys_;
    keys_ = SortKeys{};
    keys_.column = column;
    if (rows == 0) return keys_;
    keys_.numbers.resize(n);
    if (source->index(0, column).data(sortRole()).typeId() == QMetaType::Double) {
        for (int r = 0; r < rows; ++r)
            keys_.numbers[static_cast<std::size_t>(r)] =
                source->index(r, column).data(sortRole()).toDouble();
        return keys_;
    }
    // Texts are ranked once (the table's texts are 8-bit, so folded Latin-1
    // compares as bytes); each comparison of a sort is then one of numbers.
    const bool fold = sortCaseSensitivity() == Qt::CaseInsensitive;
    std::vector<std::string> texts(n);
    for (int r = 0; r < rows; ++r) {
        QString t = source->index(r, column).data(sortRole()).toString();
        texts[static_cast<std::size_t>(r)] = fold ? folded(t) : t.toLatin1().toStdString();
    }
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return texts[a] < texts[b]; });
    double rank = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && texts[order[i]] != texts[order[i - 1]]) ++rank;
        keys_.numbers[order[i]] = rank;  // equal texts share a rank
    }
    return keys_;
}

const GameGridProxy::FilterTexts& GameGridProxy::filter_texts(int column) const {
    const QAbstractItemModel* source = sourceModel();
    const int rows = source ? source->rowCount() : 0;
    if (filter_.column == column && filter_.texts.size() == static_cast<std::size_t>(rows))
        return filter_;
    filter_ = FilterTexts{};
    filter_.column = column;
    filter_.texts.resize(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        filter_.texts[static_cast<std::size_t>(r)] =
            folded(source->index(r, column).data(filterRole()).toString());
    return filter_;
}

bool GameGridProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (!sourceModel() || left.column() != right.column())
        return QSortFilterProxyModel::lessThan(left, right);
    const SortKeys& keys = sort_keys(left.column());
    const auto l = static_cast<std::size_t>(left.row());
    const auto r = static_cast<std::size_t>(right.row());
    if (l >= keys.numbers.size() || r >= keys.numbers.size()) return false;
    if (keys.numbers[l] != keys.numbers[r]) return keys.numbers[l] < keys.numbers[r];
    // Equal keys keep table order, so the sort is stable and repeatable.
    return left.row() < right.row();
}

void GameGridProxy::set_filter_text(const QString& text) {
    if (text == filterText_) return;
    filterText_ = text;
    foldedFilter_ = folded(text);
    // A full refilter: the proxy's step-by-step row removal and insertion
    // takes quadratic time when tens of thousands of rows change at once.
    invalidate();
}

bool GameGridProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const int column = filterKeyColumn();
    if (filterText_.isEmpty() || column < 0 || sourceParent.isValid() || !sourceModel())
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    const FilterTexts& texts = filter_texts(column);
    const auto r = static_cast<std::size_t>(sourceRow);
    return r < texts.texts.size() && texts.texts[r].find(foldedFilter_) != std::string::npos;
}

}  // namespace tav
