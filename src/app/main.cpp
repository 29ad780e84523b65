#include "ui/application.h"
#include "ui/program.h"

int main(int argc, char** argv) {
    segmentor::ui::TApplication app(argc, argv);
    segmentor::ui::Program program;
    program.show();
    return app.exec();
}
