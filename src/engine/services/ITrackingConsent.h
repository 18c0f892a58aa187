#pragma once

#include <functional>
#include <string>

namespace orbalune::engine {

// The operating system's app-tracking question. The answer is "True" or "False", handed to
// `answered` on the main thread, at once or later.
class ITrackingConsent {
public:
    virtual ~ITrackingConsent() = default;
    ITrackingConsent() = default;
    ITrackingConsent(const ITrackingConsent&) = delete;
    ITrackingConsent& operator=(const ITrackingConsent&) = delete;
    ITrackingConsent(ITrackingConsent&&) = delete;
    ITrackingConsent& operator=(ITrackingConsent&&) = delete;

    // False where the platform has no such question (the answer then is "True" at once).
    [[nodiscard]] virtual bool AsksPlayer() const = 0;
    virtual void Ask(std::function<void(std::string answer)> answered) = 0;
};

// A desktop has no tracking question: it passes at once.
class NoTrackingQuestion final : public ITrackingConsent {
public:
    [[nodiscard]] bool AsksPlayer() const override { return false; }
    void Ask(std::function<void(std::string answer)> answered) override { answered("True"); }
};

}  // namespace orbalune::engine
