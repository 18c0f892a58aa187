/*
 * Stores table rows as values indexed by slot, with the names kept in a header that many rows can
 * share. LevelHeader gives each distinct name one slot, and a repeated name reuses it. LevelRow
 * resolves a name to its slot through that header and then works on its own values, which may be
 * shorter than the header. Adding a name goes through OwnHeader so that other rows keep their
 * columns.
 */
#include "level/LevelRow.h"

namespace orbalune {

// Each call adds one header position, even for a known name: A, B, A gives slots 0, 1, 0.
std::size_t LevelHeader::Add(std::string name) {
    auto found = slotOf_.find(name);
    std::size_t slot = 0;
    if (found != slotOf_.end()) {
        slot = found->second;
    } else {
        slot = names_.size();
        slotOf_.emplace(name, slot);
        names_.push_back(std::move(name));
    }
    slotOfColumn_.push_back(slot);
    return slot;
}

std::optional<std::size_t> LevelHeader::Find(std::string_view name) const {
    auto found = slotOf_.find(name);
    if (found == slotOf_.end()) {
        return std::nullopt;
    }
    return found->second;
}

LevelRow::LevelRow() : header_(std::make_shared<LevelHeader>()) {}

LevelRow::LevelRow(std::shared_ptr<LevelHeader> header, int line)
    : header_(std::move(header)), line_(line) {
    if (!header_) {
        header_ = std::make_shared<LevelHeader>();
    }
}

LevelHeader& LevelRow::OwnHeader() {
    // Copy on write: rows of a file share one header until one of them is changed by name.
    if (header_.use_count() != 1) {
        header_ = std::make_shared<LevelHeader>(*header_);
    }
    return *header_;
}

void LevelRow::Set(std::string_view column, LevelValue value) {
    std::optional<std::size_t> slot = header_->Find(column);
    // Only an unknown name touches the header; replacing an existing column's value leaves it
    // shared.
    if (!slot) {
        slot = OwnHeader().Add(std::string(column));
    }
    if (*slot >= values_.size()) {
        values_.resize(*slot + 1);
    }
    values_[*slot] = std::move(value);
}

void LevelRow::SetColumn(std::size_t column, LevelValue value) {
    const std::size_t slot = header_->SlotOfColumn(column);
    // Header positions arrive in order, so a new slot is always the next one.
    if (slot >= values_.size()) {
        values_.resize(slot + 1);
    }
    values_[slot] = std::move(value);
}

const LevelValue* LevelRow::Find(std::string_view column) const {
    const std::optional<std::size_t> slot = header_->Find(column);
    // A short row has no entry for its last columns, and an entry skipped by a resize is empty;
    // both count as absent.
    if (!slot || *slot >= values_.size() || !values_[*slot]) {
        return nullptr;
    }
    return &*values_[*slot];
}

std::size_t LevelRow::Size() const {
    std::size_t count = 0;
    for (const auto& value : values_) {
        count += value.has_value() ? 1 : 0;
    }
    return count;
}

std::vector<std::pair<std::string_view, const LevelValue*>> LevelRow::Entries() const {
    std::vector<std::pair<std::string_view, const LevelValue*>> entries;
    entries.reserve(values_.size());
    for (std::size_t slot = 0; slot < values_.size(); ++slot) {
        if (values_[slot]) {
            // Views and pointers reach into the header and values_, so adding a column later may
            // invalidate them.
            entries.emplace_back(header_->Names()[slot], &*values_[slot]);
        }
    }
    return entries;
}

}  // namespace orbalune
