// SPDX-License-Identifier: GPL-3.0-or-later
#include "vertextable.h"

#include "drawing.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>

#include <map>
#include <set>

namespace segmentor::cadhost {

namespace {

const Polyline kNoVertices;

} // namespace

QString millimetres(double value, const QLocale& locale) {
    QLocale format = locale;
    format.setNumberOptions(QLocale::OmitGroupSeparator);
    // Zero is written without a sign, whichever sign it was given with.
    return format.toString(value == 0 ? 0.0 : value, 'f', QLocale::FloatingPointShortest);
}

void VertexModel::show(Drawing* drawing, int index) {
    beginResetModel();
    drawing_ = drawing;
    index_ = index;
    endResetModel();
}

const Polyline& VertexModel::vertices() const {
    if (!drawing_ || index_ < 0 || index_ >= static_cast<int>(drawing_->polylines().size()))
        return kNoVertices;
    return drawing_->polylines()[index_];
}

int VertexModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(vertices().size());
}

int VertexModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant VertexModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const Point& vertex = vertices()[index.row()];
    return millimetres(index.column() == 0 ? vertex.x : vertex.y);
}

QVariant VertexModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    return section == 0 ? QStringLiteral("X, мм") : QStringLiteral("Y, мм");
}

VertexTable::VertexTable(QWidget* parent) : QTableView(parent), model_(new VertexModel(this)) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &VertexTable::selectedVerticesChanged);
    connect(model_, &QAbstractItemModel::modelReset, this, &VertexTable::selectedVerticesChanged);
}

QString VertexTable::selectionText() const {
    // Columns by row, so that the cells of a row come out in table order whatever order they were selected in.
    std::map<int, std::set<int>> cells;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected)
        cells[index.row()].insert(index.column());
    if (selected.isEmpty())
        for (int row = 0; row < model_->rowCount(); ++row)
            cells[row] = {0, 1};
    QString text;
    for (const auto& [row, columns] : cells) {
        QStringList line;
        for (const int column : columns)
            line << model_->index(row, column).data().toString();
        text += line.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

void VertexTable::copySelection() const {
    QApplication::clipboard()->setText(selectionText());
}

Polyline VertexTable::selectedVertices() const {
    std::set<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.insert(index.row());
    Polyline vertices;
    for (const int row : rows)
        vertices.push_back(model_->vertices()[row]);
    return vertices;
}

void VertexTable::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace segmentor::cadhost
