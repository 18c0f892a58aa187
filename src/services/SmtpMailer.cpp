/*
 * Builds a plain-text mail and sends it with a blocking libcurl transfer. Send first checks the
 * account, the addresses, the host and the TLS rule, returning a reason before any connection is
 * made. It then builds the payload, which libcurl pulls piece by piece through ReadPayload. The
 * unique_ptr deleters free the handle and the recipient list on each return path.
 */
#include "services/SmtpMailer.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <mutex>
#include <string_view>

#include "services/MailAddress.h"

namespace orbalune {

namespace {

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The part of the payload not yet handed over. It is a view, so the string behind it must live
// until the transfer ends.
struct Upload {
    std::string_view rest;
};

// libcurl calls this until it returns 0, its sign for the end of the data. With 100 bytes left and
// room for 64, the calls return 64, 36 and 0.
size_t ReadPayload(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const size_t n = std::min(size * count, upload->rest.size());
    std::copy_n(upload->rest.data(), n, buffer);
    upload->rest.remove_prefix(n);
    return n;
}

// RFC 5322 date in UTC, spelled out without the C locale's help.
std::string MailDate(std::chrono::system_clock::time_point when) {
    // Indexed by tm_wday, where 0 is Sunday; the months below by tm_mon, where 0 is January. The
    // order of both tables matters.
    static constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed",
                                                      "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    gmtime_r(&t, &tm);
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%s, %02d %s %04d %02d:%02d:%02d +0000",
                  kDays[static_cast<std::size_t>(tm.tm_wday % 7)], tm.tm_mday,
                  kMonths[static_cast<std::size_t>(tm.tm_mon % 12)], tm.tm_year + 1900, tm.tm_hour,
                  tm.tm_min, tm.tm_sec);
    return text.data();
}

// A header value on one line: line breaks would start a header of their own.
std::string OneLine(std::string_view value) {
    // Each break becomes one space, so "Hi\r\nBcc: x" turns into "Hi  Bcc: x" and stays inside its
    // own header.
    std::string out(value);
    std::ranges::replace_if(
        out, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return out;
}

}  // namespace

std::string SmtpMailer::Payload(const MailMessage& message, const std::string& from,
                                std::chrono::system_clock::time_point when) {
    // The double line break after the last header ends the header block; whatever follows is body.
    // Payload can be called without Send's address checks, so it flattens the values itself.
    return "Date: " + MailDate(when) + "\r\nTo: <" + OneLine(message.to) + ">\r\nFrom: <" +
           OneLine(from) + ">\r\nSubject: " + OneLine(message.subject) +
           "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
           "Content-Transfer-Encoding: 8bit\r\n\r\n" +
           message.body + "\r\n";
}

std::string SmtpMailer::Send(const MailSettings& settings, const MailMessage& message,
                             std::chrono::seconds timeout) {
    if (!settings.Configured()) {
        return "no mail account is set";
    }
    if (!MailAddress::IsPlain(message.to) || !MailAddress::IsPlain(settings.emailAccount)) {
        return "the recipient or the sender is not a plain e-mail address";
    }
    if (!MailSettings::IsHostName(settings.smtpServer)) {
        return "the mail server is not a host name";
    }
    // Refused before connecting, so neither the login nor the text goes unencrypted to another
    // machine.
    if (!settings.enableSsl && !settings.LoopbackServer()) {
        return "TLS is required for " + settings.smtpServer;
    }
    static std::once_flag curlReady;
    // libcurl's global setup has to come before the first handle; call_once keeps concurrent first
    // sends from running it twice.
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        return "libcurl could not start";
    }
    const bool implicitTls = settings.enableSsl && settings.smtpPort == 465;
    const std::string url = std::string(implicitTls ? "smtps://" : "smtp://") +
                            settings.smtpServer + ":" + std::to_string(settings.smtpPort);
    const std::string from = "<" + settings.emailAccount + ">";
    // The list copies the string, so the temporary may go.
    const std::unique_ptr<curl_slist, ListDeleter> recipients(
        curl_slist_append(nullptr, ("<" + message.to + ">").c_str()));
    const std::string payload =
        Payload(message, settings.emailAccount, std::chrono::system_clock::now());
    // payload is a named local because upload only points into it while curl_easy_perform runs.
    Upload upload{payload};
    std::array<char, CURL_ERROR_SIZE> error{};

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     static_cast<long>(settings.enableSsl ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    // The first option checks the certificate chain, the second that the certificate names this
    // host; both are needed.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // A server that wants no login gets none.
    if (!settings.password.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, settings.emailAccount.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, settings.password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &ReadPayload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    // Upload mode together with a recipient list makes libcurl send a mail.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // Keeps libcurl from using signals for timeouts, which matters when sending off the main
    // thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Connecting gets at most 10 seconds of the total: 30 gives 10, 5 gives 5. The cast matters
    // because curl_easy_setopt is variadic and reads a long.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT,
                     static_cast<long>(std::min<long long>(timeout.count(), 10)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(timeout.count()));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error.data());
    const CURLcode result = curl_easy_perform(c);
    if (result == CURLE_OK) {
        return {};
    }
    // The buffer holds the detailed reason when libcurl wrote one; otherwise the general text for
    // the code is returned, so a failure does not look like the empty success result.
    return error[0] != '\0' ? std::string(error.data()) : std::string(curl_easy_strerror(result));
}

}  // namespace orbalune
