#include "automation.h"

namespace segmentor::cad {

std::string memberNotSupported(std::string_view member) {
    return "Method '" + std::string(member) + "' not supported by automation object";
}

} // namespace segmentor::cad
