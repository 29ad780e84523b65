#include "ui/application.h"
#include "ui/program.h"
#include "ui/qttranslation.h"

#ifdef Q_OS_WIN
#include <objbase.h>
#include <windows.h>

namespace {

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

} // namespace
#endif

int main(int argc, char** argv) {
#ifdef Q_OS_WIN
    const RunningMark runningMark;
    const ComApartment apartment;
#endif
    segmentor::ui::TApplication app(argc, argv);
    segmentor::ui::installQtTranslation(app);
    segmentor::ui::Program program;
    program.show();
    return app.exec();
}
