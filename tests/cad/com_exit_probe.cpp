// SPDX-License-Identifier: GPL-3.0-or-later
// A program that leaves a call which the server never answers to its worker thread and then ends, as the calculator
// may when the user closes it: it prints the call's failure and returns 0 once main is done, however the worker
// fares. tst_comautomation runs it against a server that hangs in ActiveDocument.
#include "cad/cadprogram.h"
#include "cad/com_automation.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int timeoutMs = argc > 1 ? std::atoi(argv[1]) : 300;
    segmentor::cad::ComAutomation automation(timeoutMs);
    try {
        automation.attach(segmentor::cad::kCadProgId)->getObject(segmentor::cad::member::kActiveDocument);
    } catch (const segmentor::cad::AutomationError& error) {
        std::puts(error.what());
        return 0;
    }
    return 1;
}
