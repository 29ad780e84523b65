// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing.h"

#include <algorithm>
#include <string>

namespace segmentor::cadhost {

Drawing::Drawing(Drawings& drawings, int number) : number_(number), commandLine_(drawings, *this) {}

QString Drawing::name() const {
    return QStringLiteral("Чертеж%1").arg(number_);
}

void Drawing::addPolyline(Polyline polyline) {
    vertexCount_ += polyline.size();
    polylines_.push_back(std::move(polyline));
    changedSinceSave_ = true;
}

void Drawing::sendCommand(std::string_view text) {
    const std::size_t before = polylines_.size();
    try {
        commandLine_.send(text);
    } catch (const CommandRejected&) {
        announceAddedSince(before);
        throw;
    }
    announceAddedSince(before);
}

void Drawing::sendCommand(QStringView text) {
    commandLine_.checkLength(static_cast<std::size_t>(text.size()));
    const QByteArray utf8 = text.toUtf8();
    sendCommand(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void Drawing::announceAddedSince(std::size_t count) {
    if (polylines_.size() > count)
        emit polylinesAdded();
}

void Drawing::markSaved(const QString& path) {
    savedPath_ = path;
    changedSinceSave_ = false;
}

Drawing& Drawings::create() {
    if (count() == kMaxOpen)
        throw CommandRejected("Открыто слишком много чертежей (можно не более " + std::to_string(kMaxOpen) + ")");
    drawings_.push_back(std::make_unique<Drawing>(*this, ++lastNumber_));
    Drawing& drawing = *drawings_.back();
    emit added(&drawing);
    setActive(&drawing);
    return drawing;
}

void Drawings::close(Drawing& drawing) {
    const int index = indexOf(&drawing);
    if (index < 0)
        return;
    emit closing(&drawing);
    std::unique_ptr<Drawing> closed = std::move(drawings_[index]);
    drawings_.erase(drawings_.begin() + index);
    if (active_ == &drawing)
        setActive(drawings_.empty() ? nullptr : drawings_[std::min(index, count() - 1)].get());
}

void Drawings::setActive(Drawing* drawing) {
    if (drawing == active_)
        return;
    active_ = drawing;
    emit activeChanged(drawing);
}

int Drawings::indexOf(const Drawing* drawing) const {
    const auto found = std::find_if(drawings_.begin(), drawings_.end(),
                                    [drawing](const std::unique_ptr<Drawing>& d) { return d.get() == drawing; });
    return found == drawings_.end() ? -1 : static_cast<int>(found - drawings_.begin());
}

} // namespace segmentor::cadhost
