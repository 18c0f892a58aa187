/*
 * Turns the text of an edit script, a JSON array of action objects, into a list of EditAction
 * values, and stops at the first mistake with a message that says where and why. ReadEditScript
 * checks the text and the array as a whole, then gives each entry to ReadAction, which picks a
 * reader by the entry's key. The reader checks the value and stores it in the fields of that
 * EditAction. The readers, ReadAction and ReadQueue share one convention: an empty string means
 * accepted, and other text is the reason for refusal. Nothing is run here; the actions are only
 * described.
 */
#include "app/EditScript.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/ScriptValues.h"
#include "editor/CellMaker_Editor.h"
#include "editor/EditorValues.h"

namespace orbalune::app {

namespace {

using Json = nlohmann::ordered_json;

// The largest cell number any grid has (256 x 256); the grid in use is checked when the action
// runs.
constexpr long long kMaxCell =
    static_cast<long long>(CellMaker_Editor::kMaxSize) * CellMaker_Editor::kMaxSize - 1;
// Bounds a single undo or redo action; a longer run takes several actions.
constexpr long long kMaxSteps = 1000;
constexpr long long kMaxLevel = 2147483647;

// Words both ends as allowed values, so callers pass the last allowed number, as in Range(0, count
// - 1), not one past it.
std::string Range(long long lo, long long hi) {
    return std::to_string(lo) + " to " + std::to_string(hi);
}

// Reads one action's value; each reader returns the reason when the value is wrong.
class ActionReader {
public:
    // Keeps references only, so the action and the JSON value must both outlive the reader.
    // ReadAction builds one for each entry and drops it on return.
    ActionReader(EditAction& action, const Json& value) : a_(action), v_(value) {}

    std::string Tool() {
        // The array size must match the rows. A larger size would leave rows with a null name,
        // which the comparison below cannot take.
        static constexpr std::array<std::pair<const char*, DrawingTool>, 4> kTools = {{
            {"pen", DrawingTool::PEN},
            {"bucket", DrawingTool::BUCKET},
            {"line", DrawingTool::LINE},
            {"copy", DrawingTool::COPY},
        }};
        if (v_.is_string()) {
            for (const auto& [name, tool] : kTools) {
                if (v_ == name) {
                    a_.tool = tool;
                    return {};
                }
            }
        }
        return R"(takes "pen", "bucket", "line" or "copy")";
    }

    // Only "colour" is required; a field the script leaves out keeps the value EditBrush starts
    // with. A name outside the known ones is refused, so a misspelt field is reported instead of
    // being ignored.
    std::string Brush() {
        if (!v_.is_object() || !v_.contains("colour")) {
            return "takes an object with at least \"colour\"";
        }
        EditBrush& b = a_.brush;
        int overlayCount = 0;  // the count an overlay of 5 to 13 stands for
        for (const auto& [name, field] : v_.items()) {
            if (name == "colour" || name == "colour2") {
                // The two colours share a branch but not a range: -1 is accepted for "colour2"
                // only.
                const auto c = IntIn(field, name == "colour" ? 0 : -1, 5);
                if (!c) {
                    return "\"" + name + "\" takes a colour " + (name == "colour" ? "0" : "-1") +
                           " to 5";
                }
                (name == "colour" ? b.colour : b.colour2) = *c;
            } else if (name == "special") {
                const auto s = IntIn(field, -1, 5);
                if (!s) {
                    return "\"special\" takes a base special -1 to 5";
                }
                b.special = *s;
            } else if (name == "overlay") {
                if (field == "count") {
                    b.overlay = EditBrush::kCounter;
                } else if (const auto o = IntIn(field, -1, 29)) {
                    b.overlay = *o;
                    // These numbers are stored as the counter overlay plus a count, not as they
                    // stand: 7 becomes kCounter with a count of 3, and 13 one with a count of 9.
                    // The count waits in overlayCount because a "count" field may still follow.
                    if (*o >= 5 && *o <= 13) {
                        b.overlay = EditBrush::kCounter;
                        overlayCount = *o - 4;
                    }
                } else {
                    return R"("overlay" takes an overlay special -1 to 29 or "count")";
                }
            } else if (name == "count") {
                const auto n = IntIn(field, 1, 9);
                if (!n) {
                    return "\"count\" takes a counter count 1 to 9";
                }
                b.count = *n;
            } else {
                return "unknown brush field \"" + name + "\"";
            }
        }
        // Settled after the loop so that "overlay" and "count" may come in either order. Overlay 7
        // with no count, or with a count of 3, ends with 3; overlay 7 with a count of 5 is
        // refused. A count of 0 is taken as not given, since the script can only give 1 to 9.
        if (overlayCount != 0) {
            if (b.count != 0 && b.count != overlayCount) {
                return "overlay " + std::to_string(overlayCount + 4) + " is the counter showing " +
                       std::to_string(overlayCount) + ", not " + std::to_string(b.count);
            }
            b.count = overlayCount;
        }
        return {};
    }

    // Zero for exactly means a list of any length but empty, as paint and erase use it; line
    // passes 2.
    std::string Cells(std::size_t exactly) {
        std::string shape =
            exactly == 2 ? "takes [from, to], two cell numbers" : "takes a list of cell numbers";
        if (!v_.is_array() || v_.empty() || (exactly != 0 && v_.size() != exactly)) {
            return shape;
        }
        a_.cells.reserve(v_.size());
        for (std::size_t i = 0; i < v_.size(); ++i) {
            // A bad entry ends the read with the earlier cells already stored. That does no harm
            // to the result, because ReadEditScript drops an action whose reader returned a
            // reason.
            const auto c = IntIn(v_[i], 0, kMaxCell);
            if (!c) {
                return shape + ": entry " + std::to_string(i) + " is not a cell number " +
                       Range(0, kMaxCell);
            }
            a_.cells.push_back(*c);
        }
        return {};
    }

    std::string Cell() {
        const auto c = IntIn(v_, 0, kMaxCell);
        if (!c) {
            return "takes one cell number";
        }
        a_.cells = {*c};
        return {};
    }

    // Shared by insert, delete and move; the action's kind tells them apart later. The side is
    // stored as its position in kSides, so "left" is 0 and "bottom" is 3, and reordering that
    // array changes the stored numbers.
    std::string GridOperation() {
        static constexpr std::array<const char*, 4> kSides = {"left", "right", "top", "bottom"};
        std::string shape =
            "takes [\"left|right|top|bottom\", n] with n " + Range(1, CellMaker_Editor::kMaxSize);
        if (!v_.is_array() || v_.size() != 2 || !v_[0].is_string()) {
            return shape;
        }
        // Marks the side as not found until a name matches, which the check below relies on.
        a_.direction = -1;
        for (std::size_t i = 0; i < kSides.size(); ++i) {
            if (v_[0] == kSides[i]) {
                a_.direction = static_cast<int>(i);
            }
        }
        const auto n = IntIn(v_[1], 1, CellMaker_Editor::kMaxSize);
        if (a_.direction < 0 || !n) {
            return shape;
        }
        a_.number = *n;
        return {};
    }

    std::string Resize() {
        const auto lo = CellMaker_Editor::kMinSize;
        const auto hi = CellMaker_Editor::kMaxSize;
        if (!v_.is_array() || v_.size() != 2) {
            return "takes [width, height]";
        }
        const auto w = IntIn(v_[0], lo, hi);
        const auto h = IntIn(v_[1], lo, hi);
        if (!w || !h) {
            return "takes [width, height], each " + Range(lo, hi);
        }
        a_.width = *w;
        a_.height = *h;
        return {};
    }

    std::string Set() {
        if (!v_.is_object() || v_.empty()) {
            return "takes an object of column names and texts";
        }
        // The pairs are appended in the order the script gives them, because ordered_json keeps
        // the order of keys. The text itself is stored unchecked.
        for (const auto& [column, text] : v_.items()) {
            const int field = EditorValues::FieldOf(column);
            if (field < 0) {
                return "\"" + column + "\" is not a value column";
            }
            if (!text.is_string()) {
                return "\"" + column + "\" takes a text";
            }
            a_.fields.emplace_back(field, text.get<std::string>());
        }
        return {};
    }

    // Serves both booster and reward; count is how many items the kind has, so the last valid
    // index is count - 1.
    std::string Toggle(int count) {
        if (!v_.is_array() || v_.size() != 2 || !v_[1].is_boolean() ||
            !IntIn(v_[0], 0, count - 1)) {
            return "takes [index, on] with index " + Range(0, count - 1) + " and on true or false";
        }
        // Reading the optional without a test relies on the same call having passed in the
        // condition above; keep the two ranges equal.
        a_.number = *IntIn(v_[0], 0, count - 1);
        a_.on = v_[1].get<bool>();
        return {};
    }

    std::string Steps() {
        const auto n = IntIn(v_, 0, kMaxSteps);
        if (!n) {
            return "takes a step count " + Range(0, kMaxSteps);
        }
        a_.number = *n;
        return {};
    }

    // Only the JSON value true passes; 1 and "true" are refused. Nothing is stored, as the kind
    // says it all.
    std::string Save() { return v_ == true ? std::string{} : "takes true"; }

    std::string Load() {
        const auto n = IntIn(v_, 1, kMaxLevel);
        if (!n) {
            return "takes a level number " + Range(1, kMaxLevel);
        }
        a_.number = *n;
        return {};
    }

private:
    EditAction& a_;
    const Json& v_;
};

// {"queue": "add", "colour": c}, {"queue": "delete"}, {"queue": "clear"}: the one action with
// two keys.
std::string ReadQueue(const Json& item, EditAction& action) {
    // Kind and key are set before any check so that an error message can name the action.
    action.kind = EditKind::Queue;
    action.key = "queue";
    const Json& op = item.at("queue");
    const bool hasColour = item.contains("colour");
    // Counting the keys catches a stray one: {"queue": "add", "size": 1} has two keys but no
    // "colour", so one was expected and it is refused.
    if (item.size() != (hasColour ? 2U : 1U)) {
        return R"(takes only "queue" and "colour")";
    }
    if (op == "add") {
        action.queue = QueueOp::Add;
        // A missing colour and one out of range both end as an empty optional and give the same
        // message.
        const auto c = hasColour ? IntIn(item.at("colour"), 0, 5) : std::nullopt;
        if (!c) {
            return R"("add" takes a "colour" 0 to 5)";
        }
        action.number = *c;
        return {};
    }
    if (op == "delete" || op == "clear") {
        action.queue = op == "delete" ? QueueOp::Delete : QueueOp::Clear;
        return hasColour ? "\"" + op.get<std::string>() + "\" takes no colour" : std::string{};
    }
    return R"(takes "add", "delete" or "clear")";
}

std::string ReadAction(const Json& item, EditAction& action) {
    if (!item.is_object() || item.empty()) {
        return "an action is an object with one key";
    }
    // Must come before the one-key check below, which would refuse a queue action that carries a
    // colour.
    if (item.contains("queue")) {
        return ReadQueue(item, action);
    }
    if (item.size() != 1) {
        return "an action is an object with one key";
    }
    // Stored before the lookup, so even an unknown action is named in the error.
    action.key = item.begin().key();
    ActionReader read(action, item.begin().value());
    struct Entry {
        const char* key;
        EditKind kind;
    };
    // A new action needs a row here, a larger array size and a case in the switch below. "queue"
    // has no row because ReadQueue has already taken it.
    static constexpr std::array<Entry, 17> kKinds = {{
        {"tool", EditKind::Tool},
        {"brush", EditKind::Brush},
        {"paint", EditKind::Paint},
        {"erase", EditKind::Erase},
        {"line", EditKind::Line},
        {"eyedrop", EditKind::Eyedrop},
        {"insert", EditKind::Insert},
        {"delete", EditKind::Delete},
        {"move", EditKind::Move},
        {"resize", EditKind::Resize},
        {"set", EditKind::Set},
        {"booster", EditKind::Booster},
        {"reward", EditKind::Reward},
        {"undo", EditKind::Undo},
        {"redo", EditKind::Redo},
        {"save", EditKind::Save},
        {"load", EditKind::Load},
    }};
    const auto* entry = std::find_if(kKinds.begin(), kKinds.end(),
                                     [&](const Entry& e) { return action.key == e.key; });
    if (entry == kKinds.end()) {
        return "unknown action";
    }
    action.kind = entry->kind;
    switch (action.kind) {
        case EditKind::Tool:
            return read.Tool();
        case EditKind::Brush:
            return read.Brush();
        case EditKind::Paint:
        case EditKind::Erase:
            return read.Cells(0);
        case EditKind::Line:
            return read.Cells(2);
        case EditKind::Eyedrop:
            return read.Cell();
        case EditKind::Insert:
        case EditKind::Delete:
        case EditKind::Move:
            return read.GridOperation();
        case EditKind::Resize:
            return read.Resize();
        case EditKind::Set:
            return read.Set();
        case EditKind::Booster:
            return read.Toggle(EditorValues::kBoosters);
        case EditKind::Reward:
            return read.Toggle(EditorValues::kRewardItems);
        case EditKind::Undo:
        case EditKind::Redo:
            return read.Steps();
        case EditKind::Save:
            return read.Save();
        case EditKind::Load:
            return read.Load();
        // Not reached, since no row of kKinds has this kind.
        case EditKind::Queue:
            break;
    }
    return {};
}

}  // namespace

bool ReadEditScript(std::string_view text, std::vector<EditAction>& actions, std::string& error) {
    // Runs on the raw text before parsing, so a script nested too deep is never built into a Json
    // value.
    if (!JsonNestsWithin(text)) {
        error = "arrays and objects nest deeper than " + std::to_string(kMaxScriptDepth);
        return false;
    }
    Json script;
    try {
        script = Json::parse(text);
    } catch (const Json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without the tag.
        std::string what = e.what();
        if (const auto tag = what.find("] "); tag != std::string::npos) {
            what.erase(0, tag + 2);
        }
        error = "not JSON: " + what;
        return false;
    }
    if (!script.is_array()) {
        error = "the script is not a JSON array of actions";
        return false;
    }
    // Each action may rebuild a grid of 65,536 cells: a bound on their number bounds the run.
    if (script.size() > kMaxEditActions) {
        error = "the script has " + std::to_string(script.size()) + " actions, more than the " +
                std::to_string(kMaxEditActions) + " a script may hold";
        return false;
    }
    // Cleared only once the script as a whole has passed, so the failures above leave the caller's
    // list as it was. A failure in the loop leaves the actions read before the bad one, so the
    // list counts only when the result is true.
    actions.clear();
    actions.reserve(script.size());
    for (std::size_t i = 0; i < script.size(); ++i) {
        EditAction action;
        if (std::string why = ReadAction(script[i], action); !why.empty()) {
            error = "action " + std::to_string(i);
            // The key is empty when the entry was not an object with one key. The message then
            // reads "action 3: an action is an object with one key", against "action 3 "save":
            // takes true" for a known key.
            if (!action.key.empty()) {
                error += " \"" + action.key + "\"";
            }
            error += ": " + why;
            return false;
        }
        actions.push_back(std::move(action));
    }
    return true;
}

}  // namespace orbalune::app
