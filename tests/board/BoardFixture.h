#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "BoardHarness.h"
#include "engine/Log.h"

namespace orbalune::test {

struct LogLines final : engine::ILogSink {
    std::vector<std::string> lines;
    void Write(engine::LogLevel, std::string_view line) override { lines.emplace_back(line); }
    [[nodiscard]] bool Has(std::string_view part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

// Cases share one board (3200 cells are built once) and start from an empty 11-wide level.
class BoardFixture : public ::testing::Test {
protected:
    static BoardHarness& H() {
        static BoardHarness* harness = new BoardHarness();  // built once: 3200 cells
        return *harness;
    }
    void SetUp() override {
        BoardHarness& h = H();
        h.Step(200);  // lets every pooled effect of an earlier case run out
        h.Level(11, EMission::NORMAL);
        h.game.score = 0;
        h.game.displayScore = 0;
        h.game.comboCount = 0;
        h.game.popCount = 0;
        h.game.m_nLeftHitCount = 0;
        h.cells.comboDrop = 0;
        h.achievements.reported.clear();
        h.sounds.played.clear();
    }
};

}  // namespace orbalune::test
