#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace orbalune::engine {

// One line of the analytics journal: when, which package's form, the event and its
// parameters as JSON text in that package's shape.
struct JournalEvent {
    std::string time;  // local "YYYY-MM-DD HH:MM:SS.mmm", so text order is time order
    std::string adapter;
    std::string name;
    std::string params;
};

// Where the analytics packages write. Tests hand in a recording one.
class IEventJournal {
public:
    virtual ~IEventJournal() = default;
    IEventJournal() = default;
    IEventJournal(const IEventJournal&) = delete;
    IEventJournal& operator=(const IEventJournal&) = delete;
    IEventJournal(IEventJournal&&) = delete;
    IEventJournal& operator=(IEventJournal&&) = delete;

    virtual void Append(const JournalEvent& event) = 0;
};

// The journal on disk: one SQLite file beside the preference store, holding at most
// maxEvents events (the oldest go first). The file is made on the first Append, so a player
// who never got past consent has none. A file that is not a database is moved aside
// ("<file>.corrupt-<time>") and a new one begun; one that cannot be opened leaves the journal
// silent for the run. Either way an error line names the file.
class EventJournal final : public IEventJournal {
public:
    static constexpr std::string_view kFileName = "orbalune.events.sqlite";
    static constexpr std::int64_t kDefaultMaxEvents = 20000;

    explicit EventJournal(std::filesystem::path file, std::int64_t maxEvents = kDefaultMaxEvents);
    ~EventJournal() override;
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;
    EventJournal(EventJournal&&) = delete;
    EventJournal& operator=(EventJournal&&) = delete;

    void Append(const JournalEvent& event) override;

    [[nodiscard]] const std::filesystem::path& File() const { return file_; }
    // Empty while the journal works; else why it is silent.
    [[nodiscard]] const std::string& Problem() const { return problem_; }

    // Every event at or after `since` (compared as text with JournalEvent::time, so a date
    // alone works; empty: all), oldest first. A missing file has no events. Returns an error
    // naming the file, or an empty string.
    static std::string ReadEach(const std::filesystem::path& file, std::string_view since,
                                const std::function<void(const JournalEvent&)>& each);

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Db = std::unique_ptr<sqlite3, DbCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    bool Open();
    // "" when the file is ready; else SQLite's reason, and whether it is damage.
    std::string TryOpen(bool& damaged);
    void Fail(const std::string& why);

    std::filesystem::path file_;
    std::int64_t maxEvents_;
    bool tried_ = false;
    std::string problem_;
    Db db_;
    Statement insert_;
    Statement trim_;
};

}  // namespace orbalune::engine
