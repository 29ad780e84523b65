#pragma once

#include "automation.h"
#include "calc/elbow.h"
#include "progid.h"

namespace segmentor::cad {

// Opens a new drawing in the running CAD program: attach, the active document, the new-drawing command.
void OpenNewDrawing(Automation& automation);

// Launches the CAD program and lets its application object go again at once.
void LaunchCad(Automation& automation);

// Draws the outline of `result` in the running CAD program: attach, make it visible, then send each of the three
// outline texts to the document that is active at that moment. A failure stops it there; what was sent stays sent.
void DrawOutline(Automation& automation, const ElbowResult& result);

} // namespace segmentor::cad
