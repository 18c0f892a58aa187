#include "platform/sdl/SdlDevice.h"

#include <SDL.h>

#include <memory>

#include "platform/sdl/SdlPlatform.h"

namespace orbalune::platform {

namespace {

struct LocaleTag {
    std::string language;
    std::string country;
};

// SDL's first preferred locale; empty parts when it has none.
LocaleTag PreferredLocale() {
    const std::unique_ptr<SDL_Locale, decltype(&SDL_free)> list(SDL_GetPreferredLocales(),
                                                                &SDL_free);
    if (!list || list->language == nullptr) {
        return {};
    }
    return {list->language, list->country != nullptr ? list->country : ""};
}

}  // namespace

std::string SdlDevice::Region() const {
    return PreferredLocale().country;
}

std::string SdlDevice::Locale() const {
    const LocaleTag tag = PreferredLocale();
    if (tag.language.empty()) {
        return "en-US";
    }
    return tag.country.empty() ? tag.language : tag.language + "-" + tag.country;
}

engine::ScreenSize SdlDevice::Screen() const {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return {};
    }
    return {mode.w, mode.h};
}

std::string SdlDevice::OperatingSystem() const {
    return SDL_GetPlatform();
}

bool SdlDevice::OpenUrl(std::string_view url) {
    return SDL_OpenURL(std::string(url).c_str()) == 0;
}

void SdlDevice::Quit() {
    if (platform_ != nullptr) {
        platform_->RequestQuit();
        return;
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

}  // namespace orbalune::platform
