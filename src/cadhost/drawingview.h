// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "point.h"

#include <QWidget>

#include <optional>

namespace segmentor::cadhost {

class Drawing;

// A view of one drawing: y up, a millimetre grid whose spacing follows the zoom, the polylines, and the vertices
// that the user marked. The wheel zooms about the cursor, dragging with the left or middle button pans, a double
// click of the middle button shows the whole drawing. Until the user zooms or pans, the view keeps showing the
// whole drawing as its size changes.
class DrawingView : public QWidget {
    Q_OBJECT
public:
    // Pixels per millimetre at the closest and the farthest zoom.
    static constexpr double kMaxScale = 1000;
    static constexpr double kMinScale = 1e-28;
    // The closest that the finer grid lines come, in pixels.
    static constexpr double kMinGridSpacing = 10;

    explicit DrawingView(Drawing& drawing, QWidget* parent = nullptr);

    Drawing& drawing() const { return drawing_; }

    double scale() const { return scale_; }
    // The spacing of the finer grid lines in millimetres: 1, 10, 100, 1000 ... (every tenth line is drawn bolder).
    double gridStep() const;

    QPointF toScreen(Point p) const;
    Point toDrawing(QPointF pixel) const;

    // Shows the whole drawing (a sheet from the origin when it is empty) with a margin.
    void zoomExtents();
    // Zooms by `factor` keeping the drawing point under `pixel` where it is.
    void zoomAt(QPointF pixel, double factor);
    void panBy(QPointF pixels);

    void setMarkedVertices(Polyline vertices);

signals:
    void cursorMoved(segmentor::cadhost::Point position);
    void cursorLeft();
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // The millimetre grid over the background, the first layer that paintEvent paints on it.
    virtual void paintGrid(QPainter& painter) const;

private:
    void fit();
    void setView(double scale, Point centre);
    void paintAxes(QPainter& painter) const;
    void paintPolylines(QPainter& painter) const;
    void paintMarks(QPainter& painter) const;
    void paintAxisIcon(QPainter& painter) const;
    // The segment in pixels, cut to the widget (with a margin); none when no part of it shows.
    std::optional<QLineF> visibleSegment(Point a, Point b) const;

    Drawing& drawing_;
    double scale_ = 1;
    Point centre_;
    bool showsExtents_ = true;
    std::optional<QPointF> dragFrom_;
    Polyline marks_;
};

} // namespace segmentor::cadhost
