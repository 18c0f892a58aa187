#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace orbalune {

// Every text the editor shows: the log-line messages and the labels of its panels. Each is a
// row of the string table (kFirstRow + its number, in this order); the Korean text is the
// editor's own and stays when the table has no row for it. "{0}", "{1}", ... are filled in.
enum class EditorMsg {
    // log line
    GridBuilding,     // "그리드 생성중... {0}%"
    CountAtLeastOne,  // "1 이상의 값을 입력하세요."
    SizeRange,        // "적용 가능한 크기는\n{0} ~ {1} 입니다."
    SizeChanged,      // "크기 변경 : {0} x {1}"
    SameSize,         // "동일한 크기입니다."
    CounterMin,
    CounterMax,
    FillAllData,
    LevelAboveZero,
    StarScores,
    StageRange,
    MissionRateRange,
    SaveFailed,
    Saved,  // "레벨{0} 저장 완료!"
    NoLevelData,
    EnterLevel,
    LevelAtLeastOne,
    FirstLevel,
    RewardCoinOrItem,
    QueueFull,
    QueueEmpty,
    Loaded,   // "레벨 {0} 로드 성공!\n크기 : {1} x {2}"
    Loading,  // "로드 중입니다..."
    // additions of this editor
    Undone,  // "되돌리기 : {0}"
    Redone,  // "다시 실행 : {0}"
    NothingToUndo,
    NothingToRedo,
    Autosaved,
    RecoverAsk,
    Recovered,
    StayNotSaved,
    SummaryWritten,  // "{0} 저장 완료 ({1}행)"
    SummaryFailed,   // "요약 저장 실패 : {0}"
    Copied,          // "리소스로 복사 완료 : {0}"
    CopyFailed,      // "리소스로 복사 실패 : {0}"
    EnterLastLevel,
    NoProblems,
    AskSaveLevel,
    AskGridChange,
    AskTest,
    BackWithEscape,
    TestBlocked,
    // labels
    LabelYes,
    LabelNo,
    LabelCancel,
    LabelPen,
    LabelBucket,
    LabelLine,
    LabelCopy,
    LabelSave,
    LabelLoad,
    LabelPrevious,
    LabelNext,
    LabelTest,
    LabelHelp,
    LabelUndo,
    LabelRedo,
    LabelApplySize,
    LabelCustom,
    LabelInsert,
    LabelDelete,
    LabelMove,
    LabelLeft,
    LabelRight,
    LabelTop,
    LabelBottom,
    LabelLevel,
    LabelShots,
    LabelStar1,
    LabelStar2,
    LabelStar3,
    LabelMaxScore,
    LabelRewardCoin,
    LabelStageNo,
    LabelMissionRate,
    LabelAttackCount,
    LabelHitCount,
    LabelRegenCount,
    LabelBoosters,
    LabelRewardItems,
    LabelDifficulty,
    LabelMission,
    LabelNormal,
    LabelBoss,
    LabelTreasure,
    LabelShotQueue,
    LabelClear,
    LabelProblems,
    LabelTotal,
    LabelPlain,
    LabelSpecial,
    LabelColour,
    LabelSecondColour,
    LabelBaseSpecial,
    LabelOverlay,
    LabelCount,
    LabelWorkingSummary,
    LabelReleaseSummary,
    LabelCopyToResources,
    LabelTutorials,
    LabelScreenMode,
    LabelClose,
    LabelRestore,
    LabelDiscard,
    LabelHelpText,
    LevelUnreadable,  // "레벨 파일을 읽을 수 없습니다 : {0}\n{1}"
    Count,
};

class EditorText {
public:
    // Row of the string table that holds the first message.
    static constexpr int kFirstRow = 218;
    static constexpr int kCount = static_cast<int>(EditorMsg::Count);

    // The Korean source text of a message.
    static std::string_view Korean(EditorMsg msg);
    static std::string_view English(EditorMsg msg);
    static int Row(EditorMsg msg) { return kFirstRow + static_cast<int>(msg); }

    // Where translations come from: string n of the chosen language, empty when the table has
    // none. Without a source the Korean text is used.
    using Source = std::function<std::string(int row)>;
    void SetSource(Source from) { source_ = std::move(from); }

    // The message in the chosen language with "{i}" replaced by args[i].
    [[nodiscard]] std::string Get(EditorMsg msg,
                                  std::initializer_list<std::string_view> args = {}) const;

    // "{i}" replaced by args[i]; other braces stay as they are.
    static std::string Format(std::string_view pattern,
                              std::initializer_list<std::string_view> args);

private:
    Source source_;
};

}  // namespace orbalune
