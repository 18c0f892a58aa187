/*
 * Reads a whole input file or stream into a string under a size limit. ReadInputFile first has
 * CheckInputFile judge the path by its metadata, then opens it and hands the stream to
 * ReadInputStream, which measures what really arrives. Errors come back as short phrases without
 * the path, for the caller to add. After a failure the text is empty.
 */
#include "engine/InputFile.h"

#include <array>
#include <fstream>
#include <istream>
#include <system_error>

namespace orbalune::engine {
namespace fs = std::filesystem;
namespace {

std::string SizeText(std::uintmax_t bytes) {
    // Whole mebibytes print short, other sizes exactly: 16777216 gives "16 MiB", 1500 gives "1500
    // bytes".
    if (bytes % (std::uintmax_t{1} << 20U) == 0) {
        return std::to_string(bytes >> 20U) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

std::string TooLarge(std::uintmax_t maxBytes) {
    return "larger than " + SizeText(maxBytes) +
           ", the most a level, table or script file may hold";
}

std::string NotRegular(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return "not a regular file (a folder)";
        case fs::file_type::fifo:
            return "not a regular file (a pipe)";
        case fs::file_type::character:
        case fs::file_type::block:
            return "not a regular file (a device)";
        case fs::file_type::socket:
            return "not a regular file (a socket)";
        default:
            return "not a regular file";
    }
}

// Appends what the stream still holds, never more than `maxBytes` in all; false past it.
bool AppendBounded(std::istream& in, std::string& text, std::uintmax_t maxBytes) {
    std::array<char, 65536> buffer{};
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short and sets eofbit and failbit, yet gcount still tells
        // how many bytes arrived, so they are kept before the loop ends.
        text.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > maxBytes) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string CheckInputFile(const fs::path& path, std::uintmax_t maxBytes) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Tested before ec, because a missing path may set ec as well and would then get the vaguer
    // message.
    if (status.type() == fs::file_type::not_found) {
        return "no such file";
    }
    if (ec) {
        return "cannot be looked at: " + ec.message();
    }
    if (status.type() != fs::file_type::regular) {
        return NotRegular(status.type());
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        return "cannot tell its size: " + ec.message();
    }
    if (size > maxBytes) {
        return TooLarge(maxBytes);
    }
    return {};
}

bool ReadInputFile(const fs::path& path, std::string& text, std::string& error,
                   std::uintmax_t maxBytes) {
    text.clear();
    error = CheckInputFile(path, maxBytes);
    if (!error.empty()) {
        return false;
    }
    std::ifstream in;
    // A failed read is told by the stream's state, never thrown.
    in.exceptions(std::ios::goodbit);
    in.open(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size <= maxBytes) {
        // Only saves regrowth. The size may have changed since the check, so the limit is enforced
        // again while reading.
        text.reserve(static_cast<std::size_t>(size));
    }
    return ReadInputStream(in, text, error, maxBytes);
}

bool ReadInputStream(std::istream& in, std::string& text, std::string& error,
                     std::uintmax_t maxBytes) {
    text.clear();
    error.clear();
    if (!AppendBounded(in, text, maxBytes)) {
        text.clear();
        error = TooLarge(maxBytes);
        return false;
    }
    // A normal end of input also leaves failbit set, so only badbit tells a real read error.
    if (in.bad()) {
        text.clear();
        error = "cannot be read";
        return false;
    }
    return true;
}

}  // namespace orbalune::engine
