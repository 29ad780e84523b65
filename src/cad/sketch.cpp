// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch.h"

#include "commands.h"

#include <algorithm>

namespace segmentor::cad {

namespace {

// The calculator asks for the window's property in lower case, as it always has; the servers see the name as asked
// and look it up whatever its case.
constexpr std::string_view kVisibleAsAsked = "visible";

constexpr char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
static_assert(std::ranges::equal(kVisibleAsAsked, member::kVisible,
                                 [](char a, char b) { return lowerCase(a) == lowerCase(b); }),
              "the sketch asks for the Visible property");

void sendToActiveDocument(AutomationObject& application, const std::string& text) {
    application.getObject(member::kActiveDocument)->callWithString(member::kSendCommand, text);
}

} // namespace

void openNewDrawing(Automation& automation, int budgetMs) {
    const DeadlineScope deadline(automation, budgetMs);
    sendToActiveDocument(*automation.attach(kCadProgId), kNewDrawingCommand);
}

void launchCad(Automation& automation) {
    automation.launch(kCadProgId);
}

void drawOutline(Automation& automation, const ElbowResult& result, int budgetMs) {
    const DeadlineScope deadline(automation, budgetMs);
    const auto application = automation.attach(kCadProgId);
    application->setBool(kVisibleAsAsked, true);
    for (const std::string& text : BuildSketchCommands(result))
        sendToActiveDocument(*application, text);
}

} // namespace segmentor::cad
