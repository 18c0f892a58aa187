// Opens arbitrary bytes as the preference file: a damaged file must be moved aside or read
// around, never crash or hang, and the store must take a write afterwards.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "engine/store/SqlitePreferenceStore.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        orbalune::engine::Log::SetConsoleEnabled(false);
        auto path = std::filesystem::temp_directory_path() /
                    ("orbalune-fuzz-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = Folder();
    const std::filesystem::path file = folder / "prefs.sqlite";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        orbalune::engine::SqlitePreferenceStore store(file);
        (void)store.GetInt("COIN", 3);
        (void)store.GetString("sysString", "");
        (void)store.GetFloat("F", 0.0F);
        store.SetInt("COIN", 7);
        if (store.Status().persistent && store.GetInt("COIN", 3) != 7) {
            __builtin_trap();
        }
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::filesystem::remove(entry.path(), ec);
    }
    return 0;
}
