#include "platform/sdl/SdlDevice.h"

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "engine/services/LocaleRegion.h"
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
    return regionOverride.empty() ? engine::RegionFromEnvironment() : regionOverride;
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
    const std::string address(url);
    // The browser the user named ($BROWSER, its first entry) takes the address as its one
    // argument, no shell in between; otherwise the desktop's own opener (xdg-open).
    const char* named = std::getenv("BROWSER");
    std::string browser = named != nullptr ? named : "";
    browser = browser.substr(0, browser.find(':'));
    if (browser.empty()) {
        return SDL_OpenURL(address.c_str()) == 0;
    }
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        // A grandchild runs the browser, so nothing is left for the game to reap.
        if (fork() == 0) {
            std::array<char*, 3> argv{browser.data(), const_cast<char*>(address.c_str()), nullptr};
            execvp(argv[0], argv.data());
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
