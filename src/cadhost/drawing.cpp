#include "drawing.h"

#include <algorithm>
#include <string>

namespace segmentor::cadhost {

Drawing::Drawing(Drawings& drawings, int number) : m_number(number), m_commandLine(drawings, *this) {}

QString Drawing::name() const {
    return QStringLiteral("Чертеж%1").arg(m_number);
}

void Drawing::addPolyline(Polyline polyline) {
    m_vertexCount += polyline.size();
    m_polylines.push_back(std::move(polyline));
    m_changedSinceSave = true;
}

void Drawing::sendCommand(std::string_view text) {
    const std::size_t before = m_polylines.size();
    try {
        m_commandLine.send(text);
    } catch (const CommandRejected&) {
        announceAddedSince(before);
        throw;
    }
    announceAddedSince(before);
}

void Drawing::announceAddedSince(std::size_t count) {
    if (m_polylines.size() > count)
        emit polylinesAdded();
}

void Drawing::markSaved(const QString& path) {
    m_savedPath = path;
    m_changedSinceSave = false;
}

Drawing& Drawings::create() {
    if (count() == kMaxOpen)
        throw CommandRejected("Открыто слишком много чертежей (можно не более " + std::to_string(kMaxOpen) + ")");
    m_drawings.push_back(std::make_unique<Drawing>(*this, ++m_lastNumber));
    Drawing& drawing = *m_drawings.back();
    emit added(&drawing);
    setActive(&drawing);
    return drawing;
}

void Drawings::close(Drawing& drawing) {
    const int index = indexOf(&drawing);
    if (index < 0)
        return;
    emit closing(&drawing);
    std::unique_ptr<Drawing> closed = std::move(m_drawings[index]);
    m_drawings.erase(m_drawings.begin() + index);
    if (m_active == &drawing)
        setActive(m_drawings.empty() ? nullptr : m_drawings[std::min(index, count() - 1)].get());
}

void Drawings::setActive(Drawing* drawing) {
    if (drawing == m_active)
        return;
    m_active = drawing;
    emit activeChanged(drawing);
}

int Drawings::indexOf(const Drawing* drawing) const {
    const auto found = std::find_if(m_drawings.begin(), m_drawings.end(),
                                    [drawing](const std::unique_ptr<Drawing>& d) { return d.get() == drawing; });
    return found == m_drawings.end() ? -1 : static_cast<int>(found - m_drawings.begin());
}

} // namespace segmentor::cadhost
