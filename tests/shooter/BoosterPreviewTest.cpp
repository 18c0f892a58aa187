#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>

#include "BoosterRig.h"

using orbalune::CellControl;
using orbalune::engine::Vec2;
using orbalune::testing::BoosterRig;

namespace {

// The last row is half full, so a shot to the right lands in a row that holds bubbles.
const std::vector<std::string> kSixRows = {
    "01234501234", "12345012345", "23450123450", "34501234501", "45012345012", "501234",
};

// Which occupied cells the area of a booster should hold, from the geometry alone. Cells whose
// circle only grazes the edge (within 1e-3) may go either way and are left out of the check.
enum class Area { Bomb, Row, Line };

struct Expected {
    std::set<int> inside;
    std::set<int> unsure;
};

Expected AreaOf(BoosterRig& rig, Area area, Vec2 target) {
    Expected e;
    const Vec2 origin = rig.Launcher();
    const Vec2 dir = rig.shooter.guideDirection[0];
    for (int i = 0; i < rig.cellManager.CellCount(); ++i) {
        const CellControl* c = rig.Cell(i);
        if (!c->BubbleOn) {
            continue;
        }
        const float r = rig.world.Radius(c->colliderId);
        const Vec2 p = c->Position();
        float margin = 0.0f;  // > 0 inside
        switch (area) {
            case Area::Bomb:
                margin = 1.8f + r - orbalune::engine::Distance(p, target);
                break;
            case Area::Row:
                margin = 0.25f + r - std::abs(p.y - target.y);
                break;
            case Area::Line: {
                const Vec2 d = p - origin;
                margin = 0.5f + r - std::abs(d.x * dir.y - d.y * dir.x);
                break;
            }
        }
        if (std::abs(margin) < 1e-3f) {
            e.unsure.insert(i);
        } else if (margin > 0.0f) {
            e.inside.insert(i);
        }
    }
    return e;
}

void ExpectOutlined(BoosterRig& rig, const Expected& e) {
    std::set<int> got;
    for (const CellControl* c : rig.shooter.cellArray) {
        got.insert(c->cellNumber);
    }
    for (int i : e.unsure) {
        got.erase(i);
    }
    EXPECT_EQ(got, e.inside);
    for (int i = 0; i < rig.cellManager.CellCount(); ++i) {
        if (e.unsure.count(i) == 0) {
            EXPECT_EQ(rig.Cell(i)->outLine->activeSelf(), e.inside.count(i) == 1) << i;
        }
    }
}

struct PreviewCase {
    const char* name;
    int booster;
    Area area;
    float firstAim;
    float secondAim;
};

const char* AreaName(Area area) {
    switch (area) {
        case Area::Bomb:
            return "Bomb";
        case Area::Row:
            return "Row";
        case Area::Line:
            return "Line";
    }
    return "Unknown";
}

void PrintTo(const PreviewCase& c, std::ostream* out) {
    *out << "{name " << c.name << ", booster " << c.booster << ", area " << AreaName(c.area)
         << ", firstAim " << c.firstAim << ", secondAim " << c.secondAim << "}";
}

class BoosterPreview : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(BoosterPreview, OutlinesItsAreaAndFollowsTheAim) {
    const PreviewCase& c = GetParam();
    BoosterRig rig(11, kSixRows, {{c.booster, 5}});
    for (const float aim : {c.firstAim, c.secondAim}) {
        rig.Press(rig.PointerAt(aim));
        rig.shooter.SpecialBubbleReady(c.booster);
        rig.runtime.Step();
        ASSERT_NE(rig.shooter.targetCellControl, nullptr);
        const Expected e = AreaOf(rig, c.area, rig.shooter.targetCellControl->Position());
        ASSERT_FALSE(e.inside.empty());
        ExpectOutlined(rig, e);
    }
    // Taking the booster back clears every outline.
    rig.shooter.SpecialBubbleCancel();
    rig.runtime.Step();
    EXPECT_TRUE(rig.shooter.cellArray.empty());
    for (int i = 0; i < rig.cellManager.CellCount(); ++i) {
        EXPECT_FALSE(rig.Cell(i)->outLine->activeSelf()) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BoosterPreview,
                         ::testing::Values(PreviewCase{"Bomb", 0, Area::Bomb, 80.0f, 115.0f},
                                           PreviewCase{"BombBankShot", 0, Area::Bomb, 40.0f, 70.0f},
                                           PreviewCase{"Lightning", 2, Area::Row, 70.0f, 60.0f},
                                           PreviewCase{"Laser", 3, Area::Line, 90.0f, 63.0f},
                                           PreviewCase{"LaserSteep", 3, Area::Line, 68.0f, 112.0f}),
                         [](const ::testing::TestParamInfo<PreviewCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(BoosterPreview, RainbowOutlinesTheGroupOfEveryColour) {
    // Row 2 leaves a gap at column 5; aimed straight up the rainbow lands there.
    BoosterRig rig(11, {"00000111111", "22222333333", "44444.55555"}, {{1, 2}});
    const CellControl* gap = rig.Cell(2 * 11 + 5);
    rig.shooter.bubbleShooterTransform->localPosition.x = gap->Position().x;
    rig.Press(rig.PointerAt(90.0f));
    rig.shooter.SpecialBubbleReady(1);
    rig.runtime.Step();
    ASSERT_EQ(rig.shooter.targetCellControl, gap);
    // Rows 1 and 2 join the gap through their own colours; row 0 touches no cell of its colour
    // that does.
    for (int i = 0; i < 33; ++i) {
        EXPECT_EQ(rig.Cell(i)->outLine->activeSelf(), i >= 11 && i != 2 * 11 + 5) << i;
    }
    EXPECT_TRUE(rig.shooter.cellArray.empty());
}

TEST(BoosterPreview, NothingWhileTheShooterWaitsOrWithoutABooster) {
    BoosterRig rig(11, kSixRows, {{0, 5}});
    rig.Press(rig.PointerAt(80.0f));
    rig.runtime.Step();
    EXPECT_TRUE(rig.shooter.cellArray.empty());
    rig.shooter.SpecialBubbleReady(0);
    rig.runtime.Step();
    EXPECT_FALSE(rig.shooter.cellArray.empty());
    rig.cellManager.cellMove = true;  // the board glides: no preview
    rig.runtime.Step();
    EXPECT_TRUE(rig.shooter.cellArray.empty());
    for (int i = 0; i < rig.cellManager.CellCount(); ++i) {
        EXPECT_FALSE(rig.Cell(i)->outLine->activeSelf()) << i;
    }
}

// The boss outlines light while the aimed shot would hit the target.
TEST(BoosterPreview, TargetOutlinesInABossLevel) {
    // A 21-wide boss field: hit-target cells in the middle of row 0, a red line below them.
    std::string row0;
    std::string row1;
    for (int c = 0; c < 21; ++c) {
        row0 += std::string(c > 0 ? ";" : "") + (c >= 8 && c <= 12 ? "O05-10x" : "X-1-10x");
        row1 += std::string(c > 0 ? ";" : "") + (c <= 5 ? "O-1-10x" : "X-1-10x");
    }
    BoosterRig rig(21, {}, {{0, 3}});
    rig.Write({row0, row1});
    const auto lit = [&rig] {
        return rig.shooter.hitTargetOutline[0]->activeSelf() &&
               rig.shooter.hitTargetOutline[1]->activeSelf();
    };
    // Straight up under the target: the shot lands beside it.
    const CellControl* under = rig.Cell(1 * 21 + 10);
    rig.shooter.bubbleShooterTransform->localPosition.x = under->Position().x;
    rig.Press(rig.PointerAt(90.0f));
    ASSERT_EQ(rig.shooter.targetCellControl, under);
    EXPECT_TRUE(lit());
    // Under the red line, far from the target: neither a yellow shot nor the red line reaches it.
    rig.shooter.bubbleShooterTransform->localPosition.x = rig.Cell(1 * 21 + 1)->Position().x;
    rig.shooter.bubbleColorNum[0] = 1;
    rig.Press(rig.PointerAt(90.0f));
    ASSERT_NE(rig.shooter.targetCellControl, nullptr);
    EXPECT_EQ(rig.shooter.targetCellControl->row, 2);
    EXPECT_FALSE(lit());
    rig.shooter.bubbleColorNum[0] = 0;
    rig.runtime.Step();
    EXPECT_FALSE(lit());
    // Once the red line reaches the target, a red shot at its far end lights the outlines.
    rig.Write({row0, std::string("O-1-10x;O-1-10x;O-1-10x;O-1-10x;O-1-10x;O-1-10x;O-1-10x;"
                                 "O-1-10x;X-1-10x;X-1-10x;X-1-10x;X-1-10x;X-1-10x;X-1-10x;"
                                 "X-1-10x;X-1-10x;X-1-10x;X-1-10x;X-1-10x;X-1-10x;X-1-10x")});
    rig.runtime.Step();
    EXPECT_TRUE(lit());
    // A bomb far from the target does not light them; the preview tells by its area.
    rig.shooter.SpecialBubbleReady(0);
    rig.runtime.Step();
    EXPECT_FALSE(lit());
    rig.shooter.bubbleShooterTransform->localPosition.x = under->Position().x;
    rig.runtime.Step();
    EXPECT_TRUE(lit());
}

}  // namespace
