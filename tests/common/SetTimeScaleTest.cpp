/*
 * Shows and hides a node that carries SetTimeScale and checks the time scale, the calls of the
 * close callback and the log lines. Window builds the node inactive and fills in the fields before
 * a test first shows it; Lines collects what is logged while the scoped sink is in place.
 */
#include "common/SetTimeScale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/scene/Node.h"

namespace orbalune {
namespace {

struct Lines : engine::ILogSink {
    std::vector<std::string> lines;
    void Write(engine::LogLevel, std::string_view line) override { lines.emplace_back(line); }
};

struct Window {
    engine::Time time;
    int closes = 0;
    engine::Node canvas{"gameCanvas"};
    engine::Node* window = &canvas.AddChild("pause");
    SetTimeScale* holder = nullptr;

    Window(bool setOnEnable, float on, bool setOnDisable, float off) {
        // Hidden before the component is added, so nothing fires until a test shows the window
        // with its fields set.
        window->SetActive(false);
        holder = &window->AddComponent<SetTimeScale>(time, [this] { ++closes; });
        holder->setOnEnable = setOnEnable;
        holder->timeScaleOnEnable = on;
        holder->setOnDisable = setOnDisable;
        holder->timeScaleOnDisable = off;
    }
};

TEST(SetTimeScale, ShownSetsItsScaleAndClosesPopupsHiddenSetsAndLogs) {
    Lines sink;
    engine::ScopedLogSink scoped(sink);
    Window w(true, 0.0f, true, 1.0f);
    EXPECT_EQ(w.closes, 0);  // made hidden: nothing yet
    w.window->SetActive(true);
    EXPECT_EQ(w.time.timeScale, 0.0f);
    EXPECT_EQ(w.closes, 1);
    w.window->SetActive(false);
    EXPECT_EQ(w.time.timeScale, 1.0f);
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"[SetTimeScale.OnDisable] 1"}));

    // The parent hidden and shown counts as the window hidden and shown.
    w.window->SetActive(true);
    w.canvas.SetActive(false);
    // Hiding the canvas above still used 1; only the next hide logs 0.5. The three closes are the
    // first show, the second show and the canvas shown again.
    w.holder->timeScaleOnDisable = 0.5f;
    w.canvas.SetActive(true);
    w.canvas.SetActive(false);
    EXPECT_EQ(w.closes, 3);
    EXPECT_EQ(sink.lines.back(), "[SetTimeScale.OnDisable] 0.5");
}

TEST(SetTimeScale, FlagsOffLeaveTheScaleButStillClosePopups) {
    Lines sink;
    engine::ScopedLogSink scoped(sink);
    Window w(false, 0.0f, false, 0.0f);
    // Differs from the 0 in both fields, so a write by either handler would show.
    w.time.timeScale = 0.25f;
    w.window->SetActive(true);
    EXPECT_EQ(w.closes, 1);
    w.window->SetActive(false);
    EXPECT_EQ(w.time.timeScale, 0.25f);
    EXPECT_TRUE(sink.lines.empty());
}

}  // namespace
}  // namespace orbalune
