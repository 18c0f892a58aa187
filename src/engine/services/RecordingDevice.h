/*
 * Answers device queries from public fields that a test can change at any time, and logs the calls
 * that would otherwise act on the system. Nothing is opened and nothing ends.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/services/IDevice.h"

namespace orbalune::engine {

// A device whose answers tests set and which remembers the addresses opened and quit requests.
class RecordingDevice final : public IDevice {
public:
    [[nodiscard]] std::string Region() const override { return region; }
    [[nodiscard]] std::string Locale() const override { return locale; }
    [[nodiscard]] ScreenSize Screen() const override { return screen; }
    [[nodiscard]] std::string Model() const override { return model; }
    [[nodiscard]] std::string OperatingSystem() const override { return operatingSystem; }
    bool OpenUrl(std::string_view url) override {
        // Recorded before the answer is given, so an address also counts as asked for when
        // openSucceeds is false.
        openedUrls.emplace_back(url);
        return openSucceeds;
    }
    // Counts only; the caller keeps running, so a repeated request shows up as 2.
    void Quit() override { ++quitRequests; }

    std::string region = "US";
    std::string locale = "en-US";
    ScreenSize screen{720, 1280};
    std::string model = "Test Phone";
    std::string operatingSystem = "Test OS 1.0";
    bool openSucceeds = true;

    std::vector<std::string> openedUrls;
    int quitRequests = 0;
};

}  // namespace orbalune::engine
