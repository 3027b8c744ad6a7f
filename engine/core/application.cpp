#include "engine/core/application.h"

namespace engine {

void Application::openUrl(const std::string& address) {
    lastOpened_ = address;
    if (opener_) opener_(address);
}

}  // namespace engine
