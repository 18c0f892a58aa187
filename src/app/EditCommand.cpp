// orbalune edit: runs the level editor headless on one level file, applies a JSON script of
// edits and prints the log line's messages and the level as it stands, as JSON lines.

#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/Command.h"
#include "app/EditScript.h"
#include "editor/EditorManager.h"
#include "editor/EditorStatic.h"
#include "engine/InputFile.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "level/CSVReader.h"
#include "level/CsvWriter.h"

namespace orbalune::app {

namespace {

using Json = nlohmann::ordered_json;

// Printed for --help and after a bad command line. The cell numbers it describes are tested
// against the grid when an action runs, not when the script is read, because earlier actions can
// change the grid.
constexpr const char* kUsage =
    "usage: orbalune edit --level-file FILE [--script EDITS.json] [--out OUT.csv] [--log]\n"
    "Loads FILE into the level editor (headless), applies the script's edits in order and\n"
    "prints every message of the editor's log line as {\"message\": ..., \"colour\": ...}, then\n"
    "the level: {\"level\", \"grid\": [w, h], \"cells\", \"edited\", \"values\": {column: text}}.\n"
    "FILE's level number comes from its name LevelData_N.csv, else its LEVEL column, else 1.\n"
    "The script (--script - reads standard input) is a JSON array of at most 100000 actions:\n"
    "  {\"tool\": \"pen|bucket|line|copy\"}\n"
    "  {\"brush\": {\"colour\": 0-5, \"colour2\": -1|0-5, \"special\": -1|0-5,\n"
    "             \"overlay\": -1|0-29|\"count\", \"count\": 1-9}}   only \"colour\" is needed\n"
    "  {\"paint\": [cell, ...]}  {\"erase\": [cell, ...]}   one stroke of the current tool;\n"
    "                                                  the bucket takes one cell\n"
    "  {\"line\": [from, to]}   with the line tool        {\"eyedrop\": cell}\n"
    "  {\"insert\"|\"delete\"|\"move\": [\"left|right|top|bottom\", 1-256]}\n"
    "  {\"resize\": [2-256, 2-256]}   {\"set\": {\"BUBBLE_COUNT\": \"30\", ...}}\n"
    "  {\"booster\": [0-4, true|false]}   {\"reward\": [0-3, true|false]}\n"
    "  {\"queue\": \"add\", \"colour\": 0-5}   {\"queue\": \"delete\"|\"clear\"}\n"
    "  {\"undo\": 0-1000}   {\"redo\": 0-1000}\n"
    "  {\"save\": true}   to OUT, else FILE (another level: LevelData_N.csv beside FILE)\n"
    "  {\"load\": N}      LevelData_N.csv beside FILE, unsaved edits dropped (the editor\n"
    "                   says when there is no such file)\n"
    "Cells are numbered row by row from the top left. Exit 0; 1 when a save is refused or\n"
    "fails; 2 for a bad command line, file or script (naming the action).\n";

// Frames one action may take to settle (a 256 x 256 rebuild takes some 30).
constexpr int kSettleFrames = 10000;

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    // Leaves path_ empty when the folder cannot be made. The constructor does not report this
    // itself, so the user of the class has to test path().
    ScratchFolder() {
        std::error_code ec;
        // mkdtemp replaces the six X characters in the buffer with a unique ending, so it needs a
        // string it can write to, and `pattern` holds the real name afterwards.
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "orbalune-edit-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        if (!path_.empty()) {
            // The error_code overload reports a failed removal without throwing, since an
            // exception leaving a destructor would end the program.
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
    }
    // One object owns the folder. A copy would delete it a second time, or while the first object
    // still used it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ScratchFolder(ScratchFolder&&) = delete;
    ScratchFolder& operator=(ScratchFolder&&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void PrintJson(const Json& value) {
    // Texts come from the level file too; bytes that are not UTF-8 must not stop the output.
    const std::string line = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

std::string LevelFileName(int level) {
    return "LevelData_" + std::to_string(level) + ".csv";
}

// The number N of a name "LevelData_N.csv"; nothing when the name has another form, -1 when N
// is not a level number.
std::optional<int> LevelOfName(const std::string& name) {
    // Three outcomes: "my.csv" has another form and gives nothing, "LevelData_0.csv" gives -1, and
    // "LevelData_12.csv" gives 12. RunEdit treats the first two differently, so they must stay
    // apart.
    constexpr std::string_view kPrefix = "LevelData_";
    constexpr std::string_view kSuffix = ".csv";
    // The "<=" asks for at least one character between the parts: "LevelData_.csv" is exactly 10 +
    // 4 characters long and is refused.
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix)) {
        return std::nullopt;
    }
    const std::string_view digits = std::string_view(name).substr(
        kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    // Tested before parsing so that "LevelData_-3.csv" counts as another form of name rather than
    // as a bad number.
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // All characters are digits by now, so a failure here means the number is 0 or too large for
    // an int.
    if (ec != std::errc{} || end != digits.data() + digits.size() || value < 1) {
        return -1;
    }
    return value;
}

// The LEVEL column of the file's first row when it is a level number, else 1.
int LevelOfText(std::string_view text) {
    // A file without rows, without the column or with a value below 1 ends at the fallback, so
    // this function has no failure to report.
    const CsvTable table = CSVReader::Parse(text);
    if (!table.rows.empty()) {
        if (const LevelValue* value = table.rows.front().Find("LEVEL")) {
            if (const auto level = value->AsInt(); level && *level >= 1) {
                return *level;
            }
        }
    }
    return 1;
}

// How a script ended early: the exit code and what to say on standard error.
struct Stop {
    int code = kExitOk;
    std::string message;
};

// RunEdit fills this by position, so the order of the fields matters. `firstLevel` is the number
// under which `levelFile` was opened, which SaveTarget uses to tell whether a save belongs to that
// file.
struct SessionFiles {
    std::filesystem::path levelFile;
    std::optional<std::filesystem::path> out;
    std::string scriptName;
    int firstLevel = 1;
};

// One editor driven by a script: the mouse, the panels' buttons and the keys as plain calls,
// frames stepped until every sequence an action started has ended.
class EditSession {
public:
    // Keeps references to the runtime and the manager, so both must outlive the session; the files
    // are its own copy.
    EditSession(engine::Runtime& runtime, EditorManager& manager, SessionFiles files)
        : runtime_(runtime), manager_(manager), files_(std::move(files)) {}

    // The start sequence up to the first level loaded.
    bool Start() {
        // The level to open is passed through a static, so it has to be set before the manager
        // starts.
        EditorStatic::testLevel = files_.firstLevel;
        manager_.Start();
        return Settle();
    }

    // Carries out one action and lets it finish before the next one begins. A result means the
    // script ends here, and its message gets the script's name, the action's index from 0 and its
    // key, as in: edits.json: action 3 "paint": cell 81 is outside the 9 x 9 grid.
    std::optional<Stop> Run(std::size_t index, const EditAction& action) {
        std::optional<Stop> stop = Apply(action);
        // Skipped when the action was refused, as the script ends then anyway.
        if (!stop && !Settle()) {
            stop = Stop{kExitFailure, "the editor was still busy after " +
                                          std::to_string(kSettleFrames) + " frames"};
        }
        // Looked at after settling, because the question belongs to a load that takes frames to
        // finish.
        if (!stop && manager_.popup == EditorPopup::Recover) {
            // A load found the autosave of work the script has since dropped or saved: the
            // script's own edits are what counts.
            manager_.Recover(false);
            Report();
        }
        if (stop && !stop->message.empty()) {
            stop->message = files_.scriptName + ": action " + std::to_string(index) + " \"" +
                            action.key + "\": " + stop->message;
        }
        return stop;
    }

    // Builds the level from the same row that a save uses. The CELL text appears twice, as "cells"
    // and again among the values under its column name.
    void PrintState() const {
        Json values = Json::object();
        std::string cells;
        for (const auto& [column, text] : manager_.SaveRow()) {
            if (column == "CELL") {
                cells = text;
            }
            values[column] = text;
        }
        Json state;
        state["level"] = manager_.level;
        state["grid"] = {manager_.gridSizeX, manager_.gridSizeY};
        state["cells"] = cells;
        state["edited"] = manager_.levelEdit;
        state["values"] = std::move(values);
        PrintJson(state);
    }

private:
    // Starts one action through the manager's own calls. Refusals come back as a Stop; the other
    // cases break and return nothing, and Run then steps the frames they need.
    std::optional<Stop> Apply(const EditAction& a) {
        switch (a.kind) {
            case EditKind::Tool:
                manager_.SelectTool(a.tool);
                break;
            case EditKind::Brush:
                ApplyBrush(a.brush);
                break;
            case EditKind::Paint:
            case EditKind::Erase:
                return Stroke(a.cells, a.kind == EditKind::Erase);
            case EditKind::Line:
                return Line(a.cells[0], a.cells[1]);
            case EditKind::Eyedrop:
                if (auto stop = CheckCells(a.cells)) {
                    return stop;
                }
                manager_.CopyCell(a.cells[0]);
                break;
            case EditKind::Insert:
                manager_.cellMaker.AddGrid(a.direction, a.number);
                break;
            case EditKind::Delete:
                manager_.cellMaker.DeleteGrid(a.direction, a.number);
                break;
            case EditKind::Move:
                manager_.cellMaker.MoveGrid(a.direction, a.number);
                break;
            case EditKind::Resize:
                // Works like typing both sizes and pressing the button. The editor may or may not
                // ask first, so the answer is given only when its question is open. The Report
                // before it prints the current message before the answer can replace it.
                manager_.gridWidthField = std::to_string(a.width);
                manager_.gridHeightField = std::to_string(a.height);
                manager_.GridChangeAsk();
                if (manager_.popup == EditorPopup::GridQuestion) {
                    Report();
                    manager_.AskGrid(true);
                }
                break;
            case EditKind::Set:
                for (const auto& [field, text] : a.fields) {
                    manager_.SetField(field, text);
                    // The log line holds one message at a time, so a single Report after the loop
                    // would show just the last field's message.
                    Report();
                }
                break;
            case EditKind::Booster:
                manager_.SetBooster(a.number, a.on);
                break;
            case EditKind::Reward:
                manager_.SetReward(a.number, a.on);
                break;
            case EditKind::Queue:
                if (a.queue == QueueOp::Add) {
                    manager_.SequenceBubbleAdd(a.number);
                } else if (a.queue == QueueOp::Delete) {
                    manager_.SequenceBubbleDelete();
                } else {
                    manager_.SequenceBubbleClear();
                }
                break;
            case EditKind::Undo:
            case EditKind::Redo:
                // A count of 0 does nothing. The steps follow each other without frames in
                // between; Run settles once after the last of them.
                for (int i = 0; i < a.number; ++i) {
                    if (a.kind == EditKind::Undo) {
                        manager_.UndoStep();
                    } else {
                        manager_.RedoStep();
                    }
                    Report();
                }
                break;
            case EditKind::Save:
                return Save();
            case EditKind::Load:
                return Load(a.number);
        }
        return std::nullopt;
    }

    // The palette set as its toggles would be clicked, each click running its own rules. The
    // base special goes to none first: a two-colour brush locks the first-colour toggle of its
    // second colour, which would refuse the colour asked for.
    void ApplyBrush(const EditBrush& b) {
        manager_.SetSpecial0Toggle(0);
        manager_.SetColorToggle0(b.colour);
        // Toggle 0 is "none", so the script's numbers move up by one: -1 becomes 0 and special 2
        // becomes toggle 3.
        manager_.SetSpecial0Toggle(b.special + 1);
        if (b.colour2 >= 0) {
            manager_.SetColorToggle1(b.colour2);
        }
        // The control takes a change, not a target: going from 4 to 7 passes +3. A count of 0 in
        // the brush leaves the editor's count as it is.
        if (b.count != 0 && b.count != manager_.countBubbleCount) {
            manager_.CountBubbleCountControl(b.count - manager_.countBubbleCount);
        }
        // Turns the overlay number into a toggle index, where 0 is none. Overlays 0 to 4 become 1
        // to 5, and 14 to 29 become 7 to 22; the counter has its own index.
        int toggle = 0;
        if (b.overlay >= 0 && b.overlay <= 4) {
            toggle = b.overlay + 1;
        } else if (b.overlay == EditBrush::kCounter) {
            toggle = EditorManager::kCounterToggle;
        } else if (b.overlay >= 14) {
            // The group tab as the eyedropper switches it: 14 to 22 are group 1, 23 to 29 group 0.
            manager_.SetSpecialBubblesIndex(b.overlay <= 22 ? 1 : 0);
            manager_.ToggleSpecialBubbles(true);
            toggle = b.overlay - 7;
        }
        manager_.SetSpecial1Toggle(toggle);
        manager_.CellValueSet();
    }

    [[nodiscard]] std::optional<Stop> CheckCells(const std::vector<int>& cells) const {
        const auto count = manager_.cellControlPool.size();
        for (const int cell : cells) {
            // The cast turns a negative number into a huge one, so this single test refuses both
            // ends. With 81 cells the last one accepted is 80.
            if (static_cast<std::size_t>(cell) >= count) {
                return Stop{kExitUsage, "cell " + std::to_string(cell) + " is outside the " +
                                            std::to_string(manager_.gridSizeX) + " x " +
                                            std::to_string(manager_.gridSizeY) + " grid"};
            }
        }
        return std::nullopt;
    }

    // The cell must have passed CheckCells. The buttons keep their defaults, and the callers set
    // the ones they need for their frame.
    [[nodiscard]] EditorPointer At(int cell) const {
        EditorPointer p;
        p.world = manager_.cellMaker.CellWorld(cell);
        p.overGrid = true;
        return p;
    }

    // The pointer leaves the grid first, so nothing a former action pointed at is still a
    // target (the bucket keeps its region while the pointer stays on its cell).
    void Leave(int cell) {
        EditorPointer away = At(cell);
        away.overGrid = false;
        Frame(away);
    }

    // One button held across the cells, released on the last.
    std::optional<Stop> Stroke(const std::vector<int>& cells, bool erase) {
        // Checks the whole list before the first frame, so a refused stroke leaves the grid
        // untouched instead of half painted. The list must not be empty, as the code below takes
        // its first and last cell.
        if (auto stop = CheckCells(cells)) {
            return stop;
        }
        if (manager_.currentTool == DrawingTool::BUCKET && cells.size() != 1) {
            return Stop{kExitUsage, "the bucket takes exactly one cell"};
        }
        Leave(cells.front());
        // One frame per cell. Painting [4, 5, 6] takes five frames: one off the grid, one on each
        // cell and one for the release. The press is marked on the first cell alone while the
        // button stays held on all three. Erasing uses the right button, for which no press is
        // marked.
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EditorPointer p = At(cells[i]);
            if (erase) {
                p.rightHeld = true;
            } else {
                p.leftDown = i == 0;
                p.leftHeld = true;
            }
            Frame(p);
        }
        // No button is held in this frame. For erasing that alone ends the stroke; for painting
        // the release is marked as well.
        EditorPointer release = At(cells.back());
        release.leftUp = !erase;
        Frame(release);
        return std::nullopt;
    }

    // Four frames: off the grid, press on `from`, drag to `to`, release there. It selects the line
    // tool itself and leaves it selected for later actions.
    std::optional<Stop> Line(int from, int to) {
        if (auto stop = CheckCells({from, to})) {
            return stop;
        }
        manager_.SelectTool(DrawingTool::LINE);
        Leave(from);
        EditorPointer press = At(from);
        press.leftDown = true;
        press.leftHeld = true;
        Frame(press);
        EditorPointer drag = At(to);
        drag.leftHeld = true;
        Frame(drag);
        EditorPointer release = At(to);
        release.leftUp = true;
        Frame(release);
        return std::nullopt;
    }

    // Where a save of `level` goes: OUT, else FILE for its own level, else beside it.
    [[nodiscard]] std::filesystem::path SaveTarget(int level) const {
        // With --out each save goes to that one file, whatever its level, so a later save replaces
        // an earlier one.
        if (files_.out) {
            return *files_.out;
        }
        // Compares numbers instead of names, so a file called "my.csv" is saved back under its own
        // name.
        if (level == files_.firstLevel) {
            return files_.levelFile;
        }
        return files_.levelFile.parent_path() / LevelFileName(level);
    }

    // The editor saves into the scratch folder first, and the result is then copied to its target.
    // The user's file is therefore written only after the editor has accepted the save, and the
    // editor's message is printed even when it refuses.
    std::optional<Stop> Save() {
        const bool saved = manager_.DataSave();
        Report();
        if (!saved) {
            return Stop{kExitFailure, "not saved (the editor's message says why)"};
        }
        const std::filesystem::path written = manager_.LevelPath(manager_.level);
        const std::filesystem::path target = SaveTarget(manager_.level);
        std::string text;
        std::string error;
        // The order matters: when the read fails, the || skips the write, so the target is not
        // replaced by an empty text.
        if (!engine::ReadInputFile(written, text, error) ||
            !CsvWriter::WriteFile(target, text, error)) {
            return Stop{kExitFailure, target.string() + ": " + error};
        }
        return std::nullopt;
    }

    // The level's file comes in from beside FILE the first time it is wanted; after that the
    // editor's own folder holds it, saves included.
    std::optional<Stop> Load(int level) {
        // RunEdit has already put the first level into the editor's folder, so loading it again
        // reads that copy. When the file is in neither place nothing is copied, and the load below
        // still runs so that the editor can say so.
        const std::filesystem::path inside = manager_.LevelPath(level);
        const std::filesystem::path beside = files_.levelFile.parent_path() / LevelFileName(level);
        std::error_code ec;
        if (!std::filesystem::exists(inside, ec) && std::filesystem::exists(beside, ec)) {
            std::string text;
            std::string error;
            // A file beside FILE that cannot be read counts as bad input, exit 2, while a failed
            // write into the scratch folder is a failure of the work, exit 1.
            if (!engine::ReadInputFile(beside, text, error)) {
                return Stop{kExitUsage, beside.string() + ": " + error};
            }
            if (!CsvWriter::WriteFile(inside, text, error)) {
                return Stop{kExitFailure, error};
            }
        }
        // The level number goes in as text, the way it would be typed. The load only begins here;
        // Run waits for it.
        manager_.targetLevelField = std::to_string(level);
        manager_.TargetLevelLoad();
        return std::nullopt;
    }

    // The pointer is handed over before the step, so the frame acts on it. Reporting after each
    // frame catches a message before a later frame replaces it.
    void Frame(const EditorPointer& pointer) {
        manager_.Update(pointer);
        runtime_.Step();
        Report();
    }

    // True while any of these still has work. Sequences are counted by owner, so both the manager
    // and its cell maker have to be asked. The `started` flag makes the wait in Start cover the
    // start sequence too.
    [[nodiscard]] bool Pending() const {
        const auto& sequences = runtime_.sequences();
        return manager_.Busy() || manager_.cellMaker.isLoading || !manager_.started ||
               sequences.RunningCount(&manager_) > 0 ||
               sequences.RunningCount(&manager_.cellMaker) > 0;
    }

    // Reports first, because an action may leave a message without needing a frame. Then it steps
    // without pointer input until nothing is pending. It gives up when work remains after
    // kSettleFrames steps, so an endless sequence cannot hang the command.
    bool Settle() {
        Report();
        for (int frame = 0; Pending(); ++frame) {
            if (frame == kSettleFrames) {
                return false;
            }
            runtime_.Step();
            Report();
        }
        return true;
    }

    // A new message on the log line since the last look.
    void Report() {
        const PrintLog& log = manager_.printLog;
        // Compares the serial rather than the text, so that an unchanged message is not printed
        // again. Just the newest message can be seen here, which is why the callers report after
        // each step that may produce one.
        if (log.serial == seenSerial_) {
            return;
        }
        seenSerial_ = log.serial;
        Json message;
        message["message"] = log.text;
        message["colour"] = PrintLog::ColorName(log.color);
        PrintJson(message);
    }

    engine::Runtime& runtime_;
    EditorManager& manager_;
    SessionFiles files_;
    int seenSerial_ = 0;
};

// Flushes standard output first, so the JSON lines already printed come before the error when both
// streams end up in one place. Returns the code so that a caller can report and leave in one
// statement.
int Fail(int code, const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "orbalune edit: %s\n", message.c_str());
    return code;
}

// Runs the editor on the scratch folder's copy of the level and plays the script.
int EditLevel(const std::filesystem::path& scratch, SessionFiles files,
              const std::vector<EditAction>& actions) {
    // The order of these three objects matters: they are destroyed in reverse, so the session goes
    // before the manager it refers to, and the manager before the runtime.
    engine::Runtime runtime;
    EditorManager manager(runtime, scratch, scratch / "resources");
    // Copied here because `files` is moved into the session on the next line and the message below
    // still needs the name.
    const std::string levelFile = files.levelFile.string();
    EditSession session(runtime, manager, std::move(files));
    if (!session.Start()) {
        return Fail(kExitFailure, levelFile + ": the editor did not start");
    }
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // The first stop ends the script and later actions are not run, but files written by
        // earlier saves stay written.
        if (const auto stop = session.Run(i, actions[i])) {
            // A malformed step gets no state: the script did not run as written.
            if (stop->code != kExitUsage) {
                session.PrintState();
            }
            return Fail(stop->code, stop->message);
        }
    }
    session.PrintState();
    return kExitOk;
}

}  // namespace

// Checks the options, then reads the script and the level, and only then makes the scratch folder
// and starts the editor. A malformed script or an unreadable level therefore ends the command
// before anything is written.
int RunEdit(CommandContext& context) {
    std::optional<std::filesystem::path> levelFile;
    std::optional<std::string> scriptFile;
    std::optional<std::filesystem::path> outFile;
    bool verbose = false;
    const auto& args = context.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty value counts as missing, so --out "" is reported as an incomplete option.
        const bool hasValue = i + 1 < args.size() && !args[i + 1].empty();
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            return kExitOk;
        }
        if (a == "--log") {
            verbose = true;
        } else if (a == "--level-file" && hasValue) {
            levelFile = args[++i];
        } else if (a == "--script" && hasValue) {
            scriptFile = args[++i];
        } else if (a == "--out" && hasValue) {
            outFile = args[++i];
        } else {
            std::fprintf(stderr, "orbalune edit: unknown or incomplete option '%s'\n%s", a.c_str(),
                         kUsage);
            return kExitUsage;
        }
    }
    if (!levelFile) {
        std::fprintf(stderr, "orbalune edit: give --level-file FILE\n%s", kUsage);
        return kExitUsage;
    }

    std::vector<EditAction> actions;
    const std::string scriptName = !scriptFile          ? "(no script)"
                                   : *scriptFile == "-" ? "standard input"
                                                        : *scriptFile;
    if (scriptFile) {
        std::string text;
        std::string error;
        const bool read = *scriptFile == "-" ? engine::ReadInputStream(std::cin, text, error)
                                             : engine::ReadInputFile(*scriptFile, text, error);
        if (!read) {
            return Fail(kExitUsage, scriptName + ": " + error);
        }
        if (!ReadEditScript(text, actions, error)) {
            return Fail(kExitUsage, scriptName + ": " + error);
        }
    }

    std::string levelText;
    if (std::string error; !engine::ReadInputFile(*levelFile, levelText, error)) {
        return Fail(kExitUsage, levelFile->string() + ": " + error);
    }
    // A number in the name wins over the LEVEL column. A name of the right form with an impossible
    // number is refused rather than falling back to the column.
    const std::optional<int> named = LevelOfName(levelFile->filename().string());
    if (named && *named < 0) {
        return Fail(kExitUsage,
                    levelFile->string() + ": the level number in the name is not 1 to 2147483647");
    }
    const int level = named ? *named : LevelOfText(levelText);

    engine::Log::SetConsoleLevel(verbose ? engine::LogLevel::Info : engine::LogLevel::Error);

    // Declared outside the try block, so the folder outlives the editor working in it and is
    // removed on each return from here on, also after an exception caught below.
    const ScratchFolder scratch;
    if (scratch.path().empty()) {
        return Fail(kExitFailure, "cannot make a temporary folder");
    }
    const std::filesystem::path levels = scratch.path() / "LevelData";
    // EditLevel builds this same path for the manager, so the folder name must match there.
    const std::filesystem::path resources = scratch.path() / "resources";
    std::error_code ec;
    std::filesystem::create_directories(levels, ec);
    std::filesystem::create_directories(resources, ec);
    // The copy is named by level number, not after the source: "my.csv" with LEVEL 12 becomes
    // LevelData_12.csv, the form Load looks for.
    if (std::string error; !CsvWriter::WriteFile(levels / LevelFileName(level), levelText, error)) {
        return Fail(kExitFailure, error);
    }
    levelText = {};

    SessionFiles files{*levelFile, outFile, scriptName, level};
    try {
        return EditLevel(scratch.path(), std::move(files), actions);
    } catch (const std::exception& e) {
        return Fail(kExitFailure, levelFile->string() + ": " + e.what());
    }
}

}  // namespace orbalune::app
