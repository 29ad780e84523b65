#include "ui/application.h"
#include "ui/program.h"
#include "ui/qttranslation.h"

#ifdef Q_OS_WIN
#include <objbase.h>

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

} // namespace
#endif

int main(int argc, char** argv) {
#ifdef Q_OS_WIN
    const ComApartment apartment;
#endif
    segmentor::ui::TApplication app(argc, argv);
    segmentor::ui::installQtTranslation(app);
    segmentor::ui::Program program;
    program.show();
    return app.exec();
}
