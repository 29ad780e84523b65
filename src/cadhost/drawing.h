// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commandline.h"
#include "point.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string_view>
#include <vector>

namespace segmentor::cadhost {

class Drawings;

// One drawing: its polylines, its own command line, and the file it was last saved to.
class Drawing : public QObject {
    Q_OBJECT
public:
    // The most polylines and vertices one drawing holds. The largest reply that gives them all over the bus
    // (Polylines, "aad": 16 bytes a vertex, at most 8 more a polyline) stays well under what a bus takes in one
    // message: dbus-daemon's own default of 32 MiB, below the protocol's 64 MiB for one array.
    static constexpr std::size_t kMaxPolylines = 10000;
    static constexpr std::size_t kMaxVertices = 1000000;

    Drawing(Drawings& drawings, int number);

    // The number that names the drawing ("Чертеж" and the number) and its document object; never reused.
    int number() const { return number_; }
    QString name() const;

    const std::vector<Polyline>& polylines() const { return polylines_; }
    std::size_t vertexCount() const { return vertexCount_; }
    // Called by the command line, which keeps to the bounds above.
    void addPolyline(Polyline polyline);

    // Command-line input for this drawing; throws CommandRejected. Sends polylinesAdded once when the text added
    // any, also when a later part of it was refused.
    void sendCommand(std::string_view text);
    // The same for a text in UTF-16, as the bus brings it. Its UTF-8 has at least as many bytes as it has UTF-16
    // units, so a text longer than the command line takes is refused before it is converted.
    void sendCommand(QStringView text);
    const CommandLine& commandLine() const { return commandLine_; }

    // Asks the views of the drawing to show all of it, or to draw it again.
    void zoomExtents() { emit zoomExtentsRequested(); }
    void regenerate() { emit regenerateRequested(); }

    // The file the drawing was last saved to (empty before the first save), and whether polylines were added since
    // it was saved or made.
    const QString& savedPath() const { return savedPath_; }
    bool changedSinceSave() const { return changedSinceSave_; }
    void markSaved(const QString& path);

signals:
    void polylinesAdded();
    void zoomExtentsRequested();
    void regenerateRequested();

private:
    void announceAddedSince(std::size_t count);

    int number_;
    std::vector<Polyline> polylines_;
    std::size_t vertexCount_ = 0;
    CommandLine commandLine_;
    QString savedPath_;
    bool changedSinceSave_ = false;
};

// The open drawings, in the order they were made, and the active one among them.
class Drawings : public QObject {
    Q_OBJECT
public:
    // The most drawings open at once, so that a client that sends new-drawing commands in a loop cannot exhaust the
    // memory or the window.
    static constexpr int kMaxOpen = 100;

    // A new empty drawing, numbered one past the last made, made active. Throws CommandRejected when kMaxOpen
    // drawings are open.
    Drawing& create();
    // Closes the drawing; the one after it (else the one before) becomes active when it was active.
    void close(Drawing& drawing);

    Drawing* active() const { return active_; }
    void setActive(Drawing* drawing);

    int count() const { return static_cast<int>(drawings_.size()); }
    Drawing& at(int index) const { return *drawings_.at(index); }
    int indexOf(const Drawing* drawing) const;

signals:
    void added(segmentor::cadhost::Drawing* drawing);
    // Sent while the drawing still exists, before it is destroyed.
    void closing(segmentor::cadhost::Drawing* drawing);
    void activeChanged(segmentor::cadhost::Drawing* drawing);

private:
    std::vector<std::unique_ptr<Drawing>> drawings_;
    Drawing* active_ = nullptr;
    int lastNumber_ = 0;
};

} // namespace segmentor::cadhost
