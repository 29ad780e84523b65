// What the tests of both automations (D-Bus on Linux, COM on Windows) do alike with the automation interface.
#pragma once

#include "cad/automation.h"

#include <QString>

#include <functional>
#include <string>

namespace segmentor::cad::test {

// The text of the automation error that `action` throws, or an empty text when it throws none.
inline QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const AutomationError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// One of the three member operations, named by the table rows: "get", "set" or "call".
inline void useMember(AutomationObject& object, const QString& operation, const std::string& member) {
    if (operation == u"get")
        object.getObject(member);
    else if (operation == u"set")
        object.setBool(member, true);
    else
        object.callWithString(member, "text");
}

} // namespace segmentor::cad::test
