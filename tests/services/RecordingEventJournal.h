#pragma once

#include <vector>

#include "engine/store/EventJournal.h"

namespace orbalune::test {

// Keeps every event it is handed, in order.
class RecordingEventJournal final : public engine::IEventJournal {
public:
    void Append(const engine::JournalEvent& event) override { events.push_back(event); }
    std::vector<engine::JournalEvent> events;
};

}  // namespace orbalune::test
