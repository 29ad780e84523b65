#include "sketch.h"

#include "commands.h"

namespace segmentor::cad {

namespace {

void sendToActiveDocument(AutomationObject& application, const std::string& text) {
    application.getObject("ActiveDocument")->callWithString("SendCommand", text);
}

} // namespace

void OpenNewDrawing(Automation& automation, int budgetMs) {
    const DeadlineScope deadline(automation, budgetMs);
    sendToActiveDocument(*automation.attach(kCadProgId), kNewDrawingCommand);
}

void LaunchCad(Automation& automation) {
    automation.launch(kCadProgId);
}

void DrawOutline(Automation& automation, const ElbowResult& result, int budgetMs) {
    const DeadlineScope deadline(automation, budgetMs);
    const auto application = automation.attach(kCadProgId);
    application->setBool("visible", true);
    for (const std::string& text : BuildSketchCommands(result))
        sendToActiveDocument(*application, text);
}

} // namespace segmentor::cad
