#pragma once

#include <string>
#include <utility>

#include "engine/services/IDevice.h"

namespace orbalune::engine {

// A device with fixed answers that opens nothing, for the headless game and commands. The
// defaults are a phone-shaped reference screen outside every consent region.
class NullDevice final : public IDevice {
public:
    NullDevice() = default;
    NullDevice(std::string region, std::string locale, ScreenSize screen)
        : region_(std::move(region)), locale_(std::move(locale)), screen_(screen) {}

    [[nodiscard]] std::string Region() const override { return region_; }
    [[nodiscard]] std::string Locale() const override { return locale_; }
    [[nodiscard]] ScreenSize Screen() const override { return screen_; }
    [[nodiscard]] std::string Model() const override { return "headless"; }
    [[nodiscard]] std::string OperatingSystem() const override { return "none"; }
    bool OpenUrl(std::string_view /*url*/) override { return false; }
    void Quit() override {}

private:
    std::string region_ = "US";
    std::string locale_ = "en-US";
    ScreenSize screen_{720, 1280};
};

}  // namespace orbalune::engine
