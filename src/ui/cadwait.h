// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLabel;

namespace segmentor::ui {

// The status line's text while a section window waits for the CAD program to answer.
inline const QString kWaitingForCad = QStringLiteral("Ожидание ответа Автокада...");

// Shows `text` in a section window's status line, or, given an empty text, hides the line with its idle text "---".
// A text shown is painted at once, for the wait that follows keeps the event loop from painting it.
void showCadStatus(QLabel* status, const QString& text);

// One wait of a section window for the CAD program. An automation call blocks the user-interface thread, so its event
// loop stands still meanwhile: nothing is painted, and what the user types or clicks queues up. For as long as this
// lives the status line shows `text` and the wait cursor shows; when it goes, the status line is hidden and the
// input that came meanwhile is dropped, so that no key pressed at the frozen window answers a box shown after it.
class CadWait {
public:
    CadWait(QLabel* status, const QString& text);
    ~CadWait();
    CadWait(const CadWait&) = delete;
    CadWait& operator=(const CadWait&) = delete;

private:
    QLabel* status_;
};

} // namespace segmentor::ui
