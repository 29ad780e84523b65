// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "point.h"

#include <QAbstractTableModel>
#include <QLocale>
#include <QPointer>
#include <QTableView>

namespace segmentor::cadhost {

class Drawing;

// A coordinate in millimetres as the table and the status line show it: the shortest decimal that reads back as
// the same number, the locale's decimal separator, no digit grouping.
QString millimetres(double value, const QLocale& locale = QLocale());

// The vertices of one polyline of a drawing: a row each, numbered from 1, with the columns x and y in millimetres.
class VertexModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows the polyline `index` of the drawing; none with a null drawing or an index out of range.
    void show(Drawing* drawing, int index);
    const Polyline& vertices() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QPointer<Drawing> drawing_;
    int index_ = -1;
};

// The vertex table: rows and cells can be selected, and Ctrl+C copies the selection as text.
class VertexTable : public QTableView {
    Q_OBJECT
public:
    explicit VertexTable(QWidget* parent = nullptr);

    VertexModel* vertexModel() const { return model_; }
    // The selected cells as tab-separated text, a line (ended by "\n") for each row that has a selected cell, in
    // table order; every row and column when nothing is selected.
    QString selectionText() const;
    void copySelection() const;
    // The vertices of the rows that have a selected cell.
    Polyline selectedVertices() const;

signals:
    void selectedVerticesChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    VertexModel* model_;
};

} // namespace segmentor::cadhost
