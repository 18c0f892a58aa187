#pragma once

#include <string_view>

namespace orbalune {

// What the boosters ask of the front end and the analytics hub. The game scene connects
// UIManager and the services here; tests record the calls.
class IBoosterFrontEnd {
public:
    virtual ~IBoosterFrontEnd() = default;
    // The four stocks on the main screen, after every stock change.
    virtual void RefreshMyItems() = 0;
    // The window that sells booster num for coins.
    virtual void ItemPlusWindowOpen(int num) = 0;
    virtual void SendAnalytics_C_Item_Use(std::string_view kind, int number, int count) = 0;
    virtual void SendAnalytics_C_Item_Get(std::string_view kind, int number, int change) = 0;
};

}  // namespace orbalune
