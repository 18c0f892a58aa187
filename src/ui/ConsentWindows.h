#pragma once

namespace orbalune {

namespace engine {
class Node;
}  // namespace engine

class ATTManager;
class GameManager;
class UIManager;

// Rows of the string table the consent windows show.
namespace StringRow {
inline constexpr int kConsentTitle = 354;
inline constexpr int kAgreeTerms = 355;
inline constexpr int kAgreePersonalData = 356;
inline constexpr int kAgreeBoth = 357;
inline constexpr int kPrivacyTitle = 358;
inline constexpr int kPrivacyText = 359;
inline constexpr int kTrackingTitle = 360;
inline constexpr int kTrackingText = 361;
inline constexpr int kAgreeToAll = 79;
inline constexpr int kIAgree = 78;
}  // namespace StringRow

// The consent windows over every screen: "gdpr_ko" (two agreements and a confirm), "gdpr_eu"
// (one accept) and "ConsentDescPopup" (what the tracking question is for). Each follows the
// flag of its owner, so they show wherever the start-up has got to.
void BuildConsentWindows(UIManager& ui, engine::Node& parent, GameManager& game, ATTManager& att);

}  // namespace orbalune
