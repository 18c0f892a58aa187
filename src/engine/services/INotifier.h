#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbalune::engine {

// The desktop's notification service: shows one notification now. What is due when is the
// game's business.
class INotifier {
public:
    virtual ~INotifier() = default;
    INotifier() = default;
    INotifier(const INotifier&) = delete;
    INotifier& operator=(const INotifier&) = delete;
    INotifier(INotifier&&) = delete;
    INotifier& operator=(INotifier&&) = delete;

    // False when no notification service answered (nothing was shown).
    virtual bool Notify(std::string_view title, std::string_view text) = 0;
};

class NullNotifier final : public INotifier {
public:
    bool Notify(std::string_view /*title*/, std::string_view /*text*/) override { return false; }
};

// Remembers every notification shown, in order; answers as told.
class RecordingNotifier final : public INotifier {
public:
    bool Notify(std::string_view title, std::string_view text) override {
        shown.emplace_back(std::string(title), std::string(text));
        return answers;
    }

    bool answers = true;
    std::vector<std::pair<std::string, std::string>> shown;
};

}  // namespace orbalune::engine
