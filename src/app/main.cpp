// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include "qtbridge/translation.h"
#include "ui/application.h"
#include "ui/program.h"

#include <cstdio>
#include <optional>
#include <string>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <windows.h>
#endif

namespace {

// Writes the answer to "--help" or "--version" on the standard output, with no window and no display; the exit
// status. On Windows this window program has no console of its own: what it writes reaches a pipe or a file that
// the output is redirected to, and nothing else.
int answer(const std::string& text) {
#ifdef Q_OS_WIN
    // The text's bytes as written: in text mode every LF would become CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (segmentor::version::writeAnswer(text))
        return 0;
    std::fputs("segmentor: cannot write the output\n", stderr);
    return 1;
}

#ifdef Q_OS_WIN

// The component-object library for this thread, as a single-threaded apartment, for as long as the object lives:
// the CAD automation needs it, and so does Qt's own use of OLE (the clipboard, drag and drop), which fails in a
// multithreaded one. It is made before the application and released after everything else is gone.
class ComApartment {
public:
    ComApartment() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
    ~ComApartment() {
        if (initialised_)
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialised_;
};

// The mark of a running program, for as long as the object lives: the named mutex that the installer and the
// uninstaller look for, so that they ask the user to close the program before they replace or remove its files, which
// Windows keeps while they are in use. Each running copy holds a handle of its own; the system removes the mutex with
// the last one, also when a program ends abnormally. Should the system make no mutex, the program runs all the same.
class RunningMark {
public:
    RunningMark() : handle_(CreateMutexW(nullptr, FALSE, L"" SEGMENTOR_RUNNING_MUTEX)) {}
    ~RunningMark() {
        if (handle_)
            CloseHandle(handle_);
    }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    HANDLE handle_;
};

#endif

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<std::string> text = segmentor::app::commandLineAnswer(argc, argv))
        return answer(*text);
#ifdef Q_OS_WIN
    const RunningMark runningMark;
    const ComApartment apartment;
#endif
    segmentor::ui::TApplication app(argc, argv);
    segmentor::qtbridge::installQtTranslation(app);
    segmentor::ui::Program program;
    program.show();
    return app.exec();
}
