// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cadprogram.h"

#include <string_view>

// How the calculator and the CAD host meet on the D-Bus session bus. Both sides read these names and limits from
// here; the build reads kServiceName from this file too, for the service files that start the host.
namespace segmentor::cad::bus {

// The well-known name that the CAD host owns while it runs; D-Bus activation starts the host for it.
inline constexpr std::string_view kServiceName = "org.segmentor.CadHost";

// The application object: read-only property member::kActiveDocument (an object path, the active drawing's document)
// and read-write property member::kVisible (Boolean, whether the host's window is shown).
inline constexpr std::string_view kApplicationPath = "/Application";
inline constexpr std::string_view kApplicationInterface = "org.segmentor.CadHost.Application";

// Document objects, one per drawing, at kDocumentPathPrefix + number: method member::kSendCommand(s) takes
// command-line input ("\r", "\n" and a blank are Enter); read-only property member::kName (s); method kPolylines()
// gives the drawing's polylines as aad, each the flat list x0, y0, x1, y1, ... in millimetres, so that a test can read
// back what was drawn.
inline constexpr std::string_view kDocumentPathPrefix = "/Documents/";
inline constexpr std::string_view kDocumentInterface = "org.segmentor.CadHost.Document";
inline constexpr std::string_view kPolylines = "Polylines";

// Errors the host reports as its own (an input it rejects, no drawing open) carry a name under this prefix; their
// message is the host's description of the failure.
inline constexpr std::string_view kErrorPrefix = "org.segmentor.CadHost.Error.";

// The longest that one call to the bus or to the host may take, on either side.
inline constexpr int kCallTimeoutMs = 3000;
// The longest that a launch may take in all, from asking the bus to start the host until its application object
// answers.
inline constexpr int kLaunchTimeoutMs = 5000;

// The program identifiers that the calculator asks for, and the bus name that serves each.
struct Server {
    std::string_view progId;
    std::string_view busName;
};
inline constexpr Server kServers[] = {{kCadProgId, kServiceName}};

} // namespace segmentor::cad::bus
