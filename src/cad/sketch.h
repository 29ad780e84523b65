// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "automation.h"
#include "cadprogram.h"
#include "calc/elbow.h"

namespace segmentor::cad {

// How long each step may wait for the CAD program in all, over all of its calls, whatever carries them; a step that
// runs out fails with the timeout's message, naming its budget. The request's three calls (attach, the active
// document, the new drawing) take well under a second on a CAD program that works, and opening a new drawing from a
// template on a slow drive a few seconds: ten seconds leave room for that and still free the window soon when the
// program hangs. The drawing step makes eight calls, among them making the program's window visible and a
// regeneration of whatever drawing is active (a large one after a launch): twice as long.
inline constexpr int kRequestBudgetMs = 10000;
inline constexpr int kDrawingBudgetMs = 20000;

// Opens a new drawing in the running CAD program: attach, the active document, the new-drawing command; all within
// `budgetMs`.
void openNewDrawing(Automation& automation, int budgetMs = kRequestBudgetMs);

// Launches the CAD program and lets its application object go again at once. Bounded by the automation's own limit
// for a launch.
void launchCad(Automation& automation);

// Draws the outline of `result` in the running CAD program within `budgetMs`: attach, make it visible, then send each
// of the three outline texts to the document that is active at that moment. A failure stops it there; what was sent
// stays sent.
void drawOutline(Automation& automation, const ElbowResult& result, int budgetMs = kDrawingBudgetMs);

} // namespace segmentor::cad
