// Feeds arbitrary bytes to the string table as the game reads it, in every language.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "level/CSVReader.h"
#include "ui/LanguageManager.h"

using orbalune::CSVReader;
using orbalune::LanguageManager;

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    orbalune::engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    orbalune::engine::Node holder("LanguageManager");
    auto& manager = holder.AddComponent<LanguageManager>();
    manager.UseTable(CSVReader::Parse(text).rows);
    for (int num = -1; num <= LanguageManager::kLanguageCount; ++num) {
        manager.LanguageSet(num);
        // Every pick ends ready, on a real column, with a bounded list.
        if (!manager.languageReady || manager.languageNumber < 0 ||
            manager.languageNumber >= LanguageManager::kLanguageCount ||
            manager.gameString.size() > static_cast<std::size_t>(LanguageManager::kMaxRow) + 1) {
            std::abort();
        }
    }
    return 0;
}
