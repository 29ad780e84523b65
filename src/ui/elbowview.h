// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/assembly.h"
#include "calc/elbow.h"

#include <QStringList>
#include <QWidget>

#include <vector>

namespace segmentor::ui {

// "Вид колена": one section window's elbow from the side, to scale and fitted to the window, with its centre line, its
// pieces shaded in turn, the welds and the dimensions. A tool window of the main window, not of its section area; the
// numbers are the core's, the window only draws them.
class ElbowView : public QWidget {
    Q_OBJECT
public:
    explicit ElbowView(QWidget* owner);

    // Draws the elbow of a calculation; one that the core refuses to assemble shows the refusal instead.
    void showElbow(const ElbowInput& input, const ElbowResult& result);
    // Shows why there is no elbow to draw instead of a drawing.
    void showFailure(const QString& why);

    // The dimensions drawn: the bend radius, the angle, the centre-to-end distance, then the long and the short length
    // of a full segment (when there is one) and of an end half-segment. Empty while a failure is shown.
    const QStringList& dimensionTexts() const { return texts_; }
    // Why nothing is drawn; empty while an elbow is.
    const QString& failureText() const { return failure_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintElbow(class QPainter& painter) const;

    ElbowInput input_{};
    long double centreToEndMm_ = 0;
    std::vector<AssemblyPiece> pieces_;
    QStringList texts_;
    QString failure_;
};

} // namespace segmentor::ui
