#include "Unit2.h"

#include "widgets.h"

namespace segmentor::ui {

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Раскрой"));
    resize(858, 529);
    setAttribute(Qt::WA_QuitOnClose, false);
    fillWith(this);
}

} // namespace segmentor::ui
