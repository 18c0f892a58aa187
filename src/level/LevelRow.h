#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "level/LevelValue.h"

namespace orbalune {

// The column names of one table, shared by all of its rows. A name that appears twice keeps the
// place of its first appearance; the later column's value wins (see LevelRow).
class LevelHeader {
public:
    // Adds a header column; returns the slot its values are stored under.
    std::size_t Add(std::string name);
    [[nodiscard]] std::optional<std::size_t> Find(std::string_view name) const;

    [[nodiscard]] const std::vector<std::string>& Names() const { return names_; }
    [[nodiscard]] std::size_t ColumnCount() const { return slotOfColumn_.size(); }
    [[nodiscard]] std::size_t SlotOfColumn(std::size_t column) const {
        return slotOfColumn_[column];
    }

private:
    std::vector<std::string> names_;                          // distinct names, by slot
    std::map<std::string, std::size_t, std::less<>> slotOf_;  // name -> slot
    std::vector<std::size_t> slotOfColumn_;                   // header position -> slot
};

// One data row: a map from column name to value. Rows read from a file share their header, so a
// row costs only its own values. Iteration order is the order of the columns' first appearance.
class LevelRow {
public:
    LevelRow();
    explicit LevelRow(std::shared_ptr<LevelHeader> header, int line = 0);

    // Sets a column; a name not yet present is added after the others.
    void Set(std::string_view column, LevelValue value);
    // Sets the value of header position `column` (the reader's path, no lookup by name).
    void SetColumn(std::size_t column, LevelValue value);
    void Reserve(std::size_t columns) { values_.reserve(columns); }

    [[nodiscard]] const LevelValue* Find(std::string_view column) const;
    [[nodiscard]] bool Contains(std::string_view column) const { return Find(column) != nullptr; }
    // Whether the table's header names the column (the row itself may still lack a value).
    [[nodiscard]] bool InHeader(std::string_view column) const {
        return header_->Find(column).has_value();
    }
    [[nodiscard]] std::size_t Size() const;
    [[nodiscard]] bool Empty() const { return Size() == 0; }

    // The present columns with their values, in column order; valid while the row lives.
    [[nodiscard]] std::vector<std::pair<std::string_view, const LevelValue*>> Entries() const;

    // The file line the row came from (1-based), 0 when it was built in code.
    [[nodiscard]] int Line() const { return line_; }

private:
    LevelHeader& OwnHeader();

    std::shared_ptr<LevelHeader> header_;
    std::vector<std::optional<LevelValue>> values_;  // by slot
    int line_ = 0;
};

}  // namespace orbalune
