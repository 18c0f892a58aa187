#pragma once

#include <string>
#include <string_view>

namespace orbalune {

namespace engine {
class IEventJournal;
class WallClock;
}  // namespace engine

// The local stand-in for the four analytics packages' upload: every event a package accepts
// is written, in that package's parameter form, to the event journal of the profile. Nothing
// is written until the player's consent steps are over (Open); what comes before is dropped.
class AnalyticsJournal {
public:
    engine::IEventJournal* sink = nullptr;
    const engine::WallClock* wallClock = nullptr;

    // The consent steps are over.
    void Open() { open_ = true; }
    [[nodiscard]] bool IsOpen() const { return open_; }

    // `params` is JSON text. Dropped while not open or without a sink.
    void Write(std::string_view adapter, std::string_view eventName, std::string params) const;

private:
    bool open_ = false;
};

}  // namespace orbalune
