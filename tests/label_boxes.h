// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the labels of a drawing overlap, each judged by its box (output::labelBox: 0.6 of the height per character
// by the height, turned with the text), for the tests of every output that lays labels out.
#pragma once

#include "output/figure.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

namespace segmentor::test {

using Box = std::array<output::Point, 4>;

// Whether the two turned boxes overlap by more than a rounding error, by the separating-axis test: two convex shapes
// are apart exactly when their projections on the normal of one of their edges are.
inline bool boxesOverlap(const Box& a, const Box& b) {
    constexpr double kTolerance = 1e-9;
    for (const Box* box : {&a, &b}) {
        for (std::size_t i = 0; i < box->size(); ++i) {
            const output::Point& p = (*box)[i];
            const output::Point& q = (*box)[(i + 1) % box->size()];
            const output::Point normal{p.y - q.y, q.x - p.x};
            const auto project = [&normal](const Box& shape) {
                double low = normal.x * shape[0].x + normal.y * shape[0].y;
                double high = low;
                for (const output::Point& corner : shape) {
                    const double along = normal.x * corner.x + normal.y * corner.y;
                    low = std::min(low, along);
                    high = std::max(high, along);
                }
                return std::pair{low, high};
            };
            const auto [lowA, highA] = project(a);
            const auto [lowB, highB] = project(b);
            const double scale = std::max(1.0, std::abs(normal.x) + std::abs(normal.y));
            if (highA <= lowB + kTolerance * scale || highB <= lowA + kTolerance * scale)
                return false;
        }
    }
    return true;
}

// The texts of the first two labels of the figure whose boxes overlap, or none.
inline std::optional<std::pair<std::string, std::string>> overlappingLabels(const output::Figure& figure) {
    for (std::size_t i = 0; i < figure.labels.size(); ++i)
        for (std::size_t j = i + 1; j < figure.labels.size(); ++j)
            if (boxesOverlap(output::labelBox(figure.labels[i]), output::labelBox(figure.labels[j])))
                return std::pair{figure.labels[i].text, figure.labels[j].text};
    return std::nullopt;
}

} // namespace segmentor::test
