#pragma once

#include <string>
#include <string_view>

#include "engine/services/IDevice.h"

namespace orbalune::platform {

class SdlPlatform;

// The desktop as the game's device: the user's preferred locale and the display, as SDL
// reports them. Quit goes through the platform so the frame in progress finishes.
class SdlDevice final : public engine::IDevice {
public:
    explicit SdlDevice(SdlPlatform* platform = nullptr) : platform_(platform) {}

    // A region given on the command line; empty: the environment's locale.
    std::string regionOverride;

    // The override, else the territory of LC_ALL, LC_MESSAGES or LANG (the first set).
    [[nodiscard]] std::string Region() const override;
    // The first preferred locale as a tag ("ko-KR"); "en-US" when SDL knows none.
    [[nodiscard]] std::string Locale() const override;
    [[nodiscard]] engine::ScreenSize Screen() const override;
    [[nodiscard]] std::string Model() const override { return "desktop"; }
    [[nodiscard]] std::string OperatingSystem() const override;
    bool OpenUrl(std::string_view url) override;
    void Quit() override;

private:
    SdlPlatform* platform_;
};

}  // namespace orbalune::platform
