#include "records.h"

namespace segmentor::ui {

Records& records() {
    static Records instance;
    return instance;
}

} // namespace segmentor::ui
