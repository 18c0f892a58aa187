#pragma once

namespace orbalune {

// Tells the level reader which daily-mission pool to read from (0 none, 1 normal, 2 hard,
// 3 very hard, 4 super hard). The game manager provides it.
class IDailyMissionTypeSource {
public:
    IDailyMissionTypeSource() = default;
    virtual ~IDailyMissionTypeSource() = default;
    IDailyMissionTypeSource(const IDailyMissionTypeSource&) = default;
    IDailyMissionTypeSource& operator=(const IDailyMissionTypeSource&) = default;
    IDailyMissionTypeSource(IDailyMissionTypeSource&&) = default;
    IDailyMissionTypeSource& operator=(IDailyMissionTypeSource&&) = default;
    [[nodiscard]] virtual int CurrentDailyMissionType() const = 0;
};

}  // namespace orbalune
