// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every picture that segmentor-drawpictures draws, one function each (main.cpp lists the files they go to).

#include "ui/toolpictures.h"

#include <QImage>
#include <QString>

namespace drawpictures {

QImage drawDevelopment();   // schemes.cpp
QImage drawHalfSegment();   // schemes.cpp
QImage drawCuttingLayout(); // schemes.cpp
QImage drawLogo();          // logo.cpp
QImage drawProgramIcon();   // icon.cpp
// The Windows icon file of the program icon, written to `path`; false (with a message) if it cannot be.
bool saveProgramIconFile(const QString& path);            // icon.cpp
QImage drawInstallerPicture();                            // icon.cpp
QImage drawToolPicture(segmentor::ui::ToolPicture which); // toolpictures.cpp
// The check picture of the section window's label places, drawn over the schemes that `folder` holds; prints how
// far the ticks stand from their labels.
QImage drawOverlay(const QString& folder); // overlay.cpp

} // namespace drawpictures
