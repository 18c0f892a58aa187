/*
 * Holds the editor's messages in Korean and English, indexed by EditorMsg, and fills their
 * numbered placeholders. Get takes its pattern from source_ when one is set, falls back to the
 * built-in Korean text when that yields nothing, and passes the result through Format. English is
 * a separate lookup that Get does not use.
 */
#include "editor/EditorText.h"

#include <cstddef>

namespace orbalune {

namespace {

// Views onto string literals, which live as long as the program, so the lookups can hand them out
// without copying. Rows are found by position alone: one missing in the middle shifts each later
// message, and one missing at the end still compiles and leaves an empty text.
struct Texts {
    std::string_view korean;
    std::string_view english;
};

// In the order of EditorMsg; the string table's rows follow the same order.
constexpr std::array<Texts, EditorText::kCount> kTexts = {{
    {"그리드 생성중... {0}%", "Building the grid... {0}%"},
    {"1 이상의 값을 입력하세요.", "Enter a value of 1 or more."},
    {"적용 가능한 크기는\n{0} ~ {1} 입니다.", "The size must be\n{0} to {1}."},
    {"크기 변경 : {0} x {1}", "Size changed: {0} x {1}"},
    {"동일한 크기입니다.", "That is the current size."},
    {"카운트 버블은 1 이상 이어야 합니다", "A counter bubble's count must be at least 1"},
    {"카운트 버블은 9 이하 이어야 합니다", "A counter bubble's count must be at most 9"},
    {"데이터를 모두 입력해주세요.", "Fill in every value."},
    {"Level 은 0보다 커야 합니다.", "Level must be greater than 0."},
    {"별점 점수를 정확히 입력해주세요.", "Star scores must rise from one star to the maximum."},
    {"'STAGE No.' 는 0 ~ 999 입니다.", "'STAGE No.' is 0 to 999."},
    {"'Mission Rate' 는 0 ~ 1.00 입니다.", "'Mission Rate' is 0 to 1.00."},
    {"알 수 없는 오류로 저장 실패", "Saving failed (unknown error)"},
    {"레벨{0} 저장 완료!", "Level {0} saved!"},
    {"저장된 레벨 데이터가 없습니다.", "There is no saved level data."},
    {"레벨을 입력해주세요.", "Enter a level."},
    {"레벨은 1 이상이어야 합니다.", "The level must be 1 or more."},
    {"처음 레벨입니다.", "This is the first level."},
    {"리워드재화는 코인과 아이템 둘중 하나만 설정 가능합니다.",
     "A level rewards either coins or items, not both."},
    {"버블이 가득찼습니다.", "The shot queue is full."},
    {"제거할 버블이 없습니다.", "There is no bubble to remove."},
    {"레벨 {0} 로드 성공!\n크기 : {1} x {2}", "Level {0} loaded!\nSize: {1} x {2}"},
    {"로드 중입니다...", "Loading..."},
    {"되돌리기 : {0}", "Undo: {0}"},
    {"다시 실행 : {0}", "Redo: {0}"},
    {"되돌릴 작업이 없습니다.", "Nothing to undo."},
    {"다시 실행할 작업이 없습니다.", "Nothing to redo."},
    {"자동 저장됨", "Autosaved"},
    {"저장하지 않은 작업이 있습니다. 복구할까요?",
     "Unsaved work was found for this level. Restore it?"},
    {"자동 저장본을 복구했습니다.", "Unsaved work restored."},
    {"저장하지 못해 이 레벨에 머뭅니다.", "Not saved, so the editor stays on this level."},
    {"{0} 저장 완료 ({1}행)", "{0} written ({1} rows)"},
    {"요약 저장 실패 : {0}", "Summary not written: {0}"},
    {"리소스로 복사 완료 : {0}", "Copied to the resources: {0}"},
    {"리소스로 복사 실패 : {0}", "Copy to the resources failed: {0}"},
    {"마지막 레벨을 입력해주세요.", "Enter the last level."},
    {"문제 없음", "No problems"},
    {"변경 사항을 저장할까요?", "Save your changes?"},
    {"저장하지 않은 변경 사항이 있습니다. 크기를 바꿀까요?",
     "There are unsaved changes. Change the size anyway?"},
    {"저장하지 않은 변경 사항이 있습니다. 저장하고 테스트할까요?",
     "There are unsaved changes. Save them before the test?"},
    {"Esc 키를 누르면 편집기로 돌아갑니다", "Press Esc to go back to the editor"},
    {"테스트할 수 없습니다 : {0}", "Cannot test: {0}"},
    {"예", "Yes"},
    {"아니요", "No"},
    {"취소", "Cancel"},
    {"펜", "Pen"},
    {"채우기", "Bucket"},
    {"선", "Line"},
    {"복사", "Copy"},
    {"저장", "Save"},
    {"불러오기", "Load"},
    {"이전", "Previous"},
    {"다음", "Next"},
    {"테스트", "Test"},
    {"도움말", "Help"},
    {"되돌리기", "Undo"},
    {"다시 실행", "Redo"},
    {"크기 적용", "Apply size"},
    {"직접 입력", "Custom"},
    {"삽입", "Insert"},
    {"삭제", "Delete"},
    {"이동", "Move"},
    {"왼쪽", "Left"},
    {"오른쪽", "Right"},
    {"위", "Top"},
    {"아래", "Bottom"},
    {"레벨", "Level"},
    {"버블 수", "Shots"},
    {"별 1 점수", "1 star score"},
    {"별 2 점수", "2 star score"},
    {"별 3 점수", "3 star score"},
    {"최대 점수", "Maximum score"},
    {"보상 코인", "Reward coins"},
    {"STAGE No.", "STAGE No."},
    {"Mission Rate", "Mission Rate"},
    {"공격 횟수", "Attack count"},
    {"피격 횟수", "Hit count"},
    {"회복 횟수", "Regeneration count"},
    {"부스터", "Boosters"},
    {"보상 아이템", "Reward items"},
    {"난이도", "Difficulty"},
    {"미션", "Mission"},
    {"일반", "Normal"},
    {"보스", "Boss"},
    {"보물", "Treasure"},
    {"발사 순서", "Shot queue"},
    {"비우기", "Clear"},
    {"문제", "Problems"},
    {"전체", "Total"},
    {"일반 버블", "Plain"},
    {"특수 버블", "Special"},
    {"색", "Colour"},
    {"두 번째 색", "Second colour"},
    {"특수 버블 (0층)", "Base special"},
    {"덮개 (1층)", "Overlay"},
    {"카운트", "Count"},
    {"작업용 요약", "Working summary"},
    {"릴리스 요약", "Release summary"},
    {"리소스로 복사", "Copy to resources"},
    {"튜토리얼", "Tutorials"},
    {"화면 모드", "Screen mode"},
    {"닫기", "Close"},
    {"복구", "Restore"},
    {"버리기", "Discard"},
    {"Q 펜 · W 채우기 · E 선 · 왼쪽 버튼 칠하기 · 오른쪽 버튼 지우기 · Shift+클릭 스포이트\n"
     "휠 세로 스크롤 · Ctrl+휠 가로 스크롤 · Alt+방향키 그리드 이동 · 위/아래 카운트\n"
     "왼쪽/오른쪽 이전/다음 레벨 · Ctrl+S 저장 · Ctrl+Z 되돌리기 · Ctrl+Y 다시 실행",
     "Q pen · W bucket · E line · left button paints · right button erases · Shift+click picks the "
     "cell\nwheel scrolls up/down · Ctrl+wheel scrolls across · Alt+arrows move the grid · "
     "Up/Down count\nLeft/Right previous/next level · Ctrl+S save · Ctrl+Z undo · Ctrl+Y redo"},
    {"레벨 파일을 읽을 수 없습니다 : {0}\n{1}", "The level file cannot be read: {0}\n{1}"},
}};

}  // namespace

std::string_view EditorText::Korean(EditorMsg msg) {
    const auto i = static_cast<std::size_t>(msg);
    // A value past the end of the table gives an empty view instead of reading beyond it.
    return i < kTexts.size() ? kTexts[i].korean : std::string_view{};
}

std::string_view EditorText::English(EditorMsg msg) {
    const auto i = static_cast<std::size_t>(msg);
    return i < kTexts.size() ? kTexts[i].english : std::string_view{};
}

std::string EditorText::Get(EditorMsg msg, std::initializer_list<std::string_view> args) const {
    std::string pattern;
    // The pattern stays empty both when no source is set and when the source has no text for the
    // row, so one check below covers both cases.
    if (source_) {
        pattern = source_(Row(msg));
    }
    if (pattern.empty()) {
        pattern = std::string(Korean(msg));
    }
    // Format runs even without arguments; the placeholders then stay in the text as written.
    return Format(pattern, args);
}

// Works in one pass from left to right. "Size changed: {0} x {1}" with "11" and "90" becomes "Size
// changed: 11 x 90". Arguments are chosen by number, so a translation may reorder or repeat them.
// Inserted text is not scanned again, so an argument that itself contains "{1}" comes out
// unchanged.
std::string EditorText::Format(std::string_view pattern,
                               std::initializer_list<std::string_view> args) {
    std::string out;
    // The extra 16 bytes are only a starting guess; longer arguments make the string grow.
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A placeholder is exactly three characters with a single digit, so "{10}" is copied as
        // plain text. The length test comes before the look at the closing brace, so a pattern
        // that ends in "{0" is not read past its end.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            pattern[i + 1] >= '0' && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '0');
            // A number without an argument is left standing: with one argument, "{1}" stays "{1}"
            // in the result.
            if (index < args.size()) {
                out += *(args.begin() + index);
                // Skips the digit and the closing brace; the opening one is passed by the loop's
                // own increment.
                i += 2;
                continue;
            }
        }
        // Copying byte by byte keeps Korean text intact, because in UTF-8 no byte of a multi-byte
        // character can equal a brace or a digit.
        out += pattern[i];
    }
    return out;
}

}  // namespace orbalune
