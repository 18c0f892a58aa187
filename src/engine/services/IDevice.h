#pragma once

#include <string>
#include <string_view>

namespace orbalune::engine {

struct ScreenSize {
    int width = 0;  // pixels
    int height = 0;
};

// What the game asks of the device it runs on.
class IDevice {
public:
    virtual ~IDevice() = default;
    IDevice() = default;
    IDevice(const IDevice&) = delete;
    IDevice& operator=(const IDevice&) = delete;
    IDevice(IDevice&&) = delete;
    IDevice& operator=(IDevice&&) = delete;

    // Two-letter region code ("KR", "FR"), empty when unknown.
    [[nodiscard]] virtual std::string Region() const = 0;
    // Locale tag ("en-US", "ko-KR").
    [[nodiscard]] virtual std::string Locale() const = 0;
    [[nodiscard]] virtual ScreenSize Screen() const = 0;
    [[nodiscard]] virtual std::string Model() const = 0;
    [[nodiscard]] virtual std::string OperatingSystem() const = 0;
    // Opens an address in the browser or the store; false when it could not be handed on.
    virtual bool OpenUrl(std::string_view url) = 0;
    // Asks the program to end after the current frame.
    virtual void Quit() = 0;
};

}  // namespace orbalune::engine
