#pragma once

namespace orbalune {

// Tells the level reader which daily-mission pool to read from (0 none, 1 normal, 2 hard,
// 3 very hard, 4 super hard). The game manager provides it.
class IDailyMissionTypeSource {
public:
    virtual ~IDailyMissionTypeSource() = default;
    [[nodiscard]] virtual int CurrentDailyMissionType() const = 0;
};

}  // namespace orbalune
