// The support mail: the message as the support team reads it, the mailto: address the mail app
// gets, and a real SMTP send to a sink this test runs on the loopback address.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "common/VersionManager.h"
#include "engine/services/RecordingDevice.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/TempFolder.h"
#include "game/PrefKeys.h"
#include "level/LogCapture.h"
#include "services/MailManager.h"
#include "services/MailSettings.h"
#include "services/SmtpMailer.h"

namespace orbalune {
namespace {

using test::TempFolder;

// The device and system names are those RecordingDevice gives by default, and the closing "A" is
// the group that the fixture's SetUp stores; changing either breaks every comparison with this
// text.
const std::string kExpectedBody =
    "Please write your questions : \r\n\r\n\r\n\r\n\r\nDevice : Test Phone"
    "\r\nOS : Test OS 1.0\r\nGame Version : v" +
    std::string(VersionManager::VersionString()) + "-A";

// One SMTP session on 127.0.0.1, answered the way a mail server does: it offers AUTH PLAIN,
// takes the envelope and the data, and keeps what it was told.
class SmtpSink {
public:
    // The address keeps port 0, so the system picks a free port and getsockname reads it back. If
    // any step fails, port stays 0 and no thread starts, which a test can check before it sends.
    SmtpSink() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port = ntohs(address.sin_port);
        // Listening has already begun, so a client may connect as soon as the constructor returns,
        // even before the thread reaches accept. The thread holds this, which is why the class
        // cannot be copied.
        server_ = std::thread([this] { Serve(); });
    }
    ~SmtpSink() {
        ::shutdown(listener_, SHUT_RDWR);
        // The shutdown above wakes an accept that no client ever answered; without it the join
        // could wait forever. The listener is closed only after the join, so the thread never
        // works with a descriptor that has been given up.
        if (server_.joinable()) {
            server_.join();
        }
        ::close(listener_);
    }
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    int port = 0;
    std::vector<std::string> commands;
    std::string credentials;  // the AUTH PLAIN answer, still base64
    std::string data;

private:
    void Serve() {
        const int c = ::accept(listener_, nullptr, nullptr);
        if (c < 0) {
            return;
        }
        // A client that falls silent for five seconds makes recv fail, which ends the session and
        // lets the destructor's join return.
        timeval limit{5, 0};
        ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        Say(c, "220 sink ESMTP\r\n");
        std::string line;
        while (ReadLine(c, line)) {
            commands.push_back(line);
            if (line.starts_with("EHLO")) {
                // In a multi-line reply a hyphen after the code announces more lines and a space
                // marks the last one, so only the AUTH line has the space.
                Say(c, "250-sink\r\n250-8BITMIME\r\n250 AUTH PLAIN\r\n");
            } else if (line.starts_with("AUTH PLAIN")) {
                // "AUTH PLAIN" and a space take 11 characters. A longer line carries the
                // credentials itself; a shorter one means the client waits for the 334 prompt and
                // sends them on the next line.
                if (line.size() > 11) {
                    credentials = line.substr(11);
                } else {
                    Say(c, "334 \r\n");
                    ReadLine(c, credentials);
                }
                Say(c, "235 2.7.0 accepted\r\n");
            } else if (line == "DATA") {
                Say(c, "354 go on\r\n");
                // A line holding a single dot ends the message. ReadLine strips the line ends, so
                // they are put back to let the tests search for exact header and body breaks.
                while (ReadLine(c, line) && line != ".") {
                    data += line + "\r\n";
                }
                Say(c, "250 2.0.0 queued\r\n");
            } else if (line == "QUIT") {
                Say(c, "221 bye\r\n");
                break;
            } else {
                // The envelope commands MAIL and RCPT end up here: any command without a branch of
                // its own is accepted.
                Say(c, "250 ok\r\n");
            }
        }
        ::close(c);
    }
    // MSG_NOSIGNAL keeps a client that has already hung up from killing the whole test process
    // with SIGPIPE.
    static void Say(int c, const std::string& text) {
        (void)::send(c, text.data(), text.size(), MSG_NOSIGNAL);
    }
    // One recv may bring half a line or several, so the surplus waits in buffer_ for the next
    // call: after "EHLO x\r\nMA" arrives, the call returns "EHLO x" and keeps "MA". It returns
    // false on a closed connection, an error or the timeout, and an unfinished line is then not
    // handed out.
    bool ReadLine(int c, std::string& line) {
        for (;;) {
            if (const std::size_t end = buffer_.find("\r\n"); end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                return true;
            }
            char chunk[4096];
            const ssize_t n = ::recv(c, chunk, sizeof chunk, 0);
            if (n <= 0) {
                return false;
            }
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    int listener_ = -1;
    std::thread server_;
    std::string buffer_;
};

class MailManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        store.Set(PrefKeys::kAbTestGroup, std::string("A"));
        mail.device = &device;
        mail.preferenceStore = &store;
        mail.emailAddress = "support@orbalune.test";
        mail.profileFolder = profile.path();
        // The production mailer is plugged in here, so Send() in these tests opens a real
        // connection.
        mail.sender = [](const MailSettings& settings, const MailMessage& message) {
            return SmtpMailer::Send(settings, message);
        };
    }
    // Mode 0600 keeps the warning about a password that others can read out of the tests that are
    // not about it.
    void WriteSettings(const std::string& text) const {
        TempFolder::WriteFile(profile / "mail.txt", text);
        ::chmod((profile / "mail.txt").c_str(), 0600);
    }

    // The manager holds pointers to the device and the store, so they are declared before it and
    // outlive it.
    engine::RecordingDevice device;
    engine::MemoryPreferenceStore store;
    TempFolder profile;
    MailManager mail;
};

TEST_F(MailManagerTest, TheMessageNamesTheDeviceTheVersionAndTheGroup) {
    const MailMessage m = mail.PrepareMailMessage();
    EXPECT_EQ(m.to, "support@orbalune.test");
    EXPECT_EQ(m.subject, "Orbalune CS Report");
    EXPECT_EQ(m.body, kExpectedBody);
    // A store that never had a group says "a".
    engine::MemoryPreferenceStore fresh;
    mail.preferenceStore = &fresh;
    EXPECT_TRUE(mail.PrepareMailMessage().body.ends_with("-a"));
}

TEST_F(MailManagerTest, ComposeHandsTheComposerOneAddressTheDeviceCannotBreakOutOf) {
    // The model carries the characters that would split a mailto: address, plus a line break
    // followed by a forged Bcc header.
    device.model = "Phone & Co #1?\r\nBcc: x@y.z";
    ASSERT_TRUE(mail.Compose());
    ASSERT_EQ(device.openedUrls.size(), 1U);
    const std::string& url = device.openedUrls[0];
    EXPECT_TRUE(
        url.starts_with("mailto:support@orbalune.test?subject=Orbalune%20CS%20Report&body="
                        "Please%20write%20your%20questions%20%3A%20%0D%0A"));
    // The forged header has to survive as encoded text inside the body, so the support team still
    // sees what the device reported.
    EXPECT_NE(url.find("Phone%20%26%20Co%20%231%3F%0D%0ABcc%3A%20x%40y.z"), std::string::npos);
    // One query separator and one field separator, no fragment, nothing unencoded.
    EXPECT_EQ(url.find_first_of(" #\r\n"), std::string::npos);
    EXPECT_EQ(std::count(url.begin(), url.end(), '&'), 1);
    EXPECT_EQ(std::count(url.begin(), url.end(), '?'), 1);

    // Without a plain support address nothing opens.
    for (const char* to : {"", "a@b.c?cc=d@e.f", "x"}) {
        mail.emailAddress = to;
        EXPECT_FALSE(mail.Compose()) << to;
    }
    EXPECT_EQ(device.openedUrls.size(), 1U);
    mail.emailAddress = "support@orbalune.test";
    // The address is valid again, so the failure can only come from the device, and Compose has to
    // pass it on.
    device.openSucceeds = false;
    EXPECT_FALSE(mail.Compose());
}

TEST_F(MailManagerTest, SendDeliversToTheServerWithTheAccountAndNeverLogsThePassword) {
    SmtpSink sink;
    ASSERT_GT(sink.port, 0);
    // The sink's port is known only at run time, so it is written into the file. TLS can be off
    // here because the server is the loopback address; the refusal test below shows a named host
    // being turned down with the same setting.
    WriteSettings(
        "# the test's own account\nEMAIL_ACCOUNT = player@orbalune.test\n"
        "PASSWORD=s3cret pass\nSMTP_SERVER=127.0.0.1\nSMTP_PORT=" +
        std::to_string(sink.port) + "\nENABLE_SSL=false\n");
    orbalune::testing::LogCapture log;
    ASSERT_TRUE(mail.Send());
    EXPECT_TRUE(log.Has("[MailManager.Send] Successfully sent \"Orbalune CS Report\""));
    for (const std::string& line : log.lines) {
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
    }
    // Only the sender and recipient commands are compared, so the test does not depend on what
    // else the client says around them.
    std::vector<std::string> envelope;
    for (const std::string& c : sink.commands) {
        if (c.starts_with("MAIL") || c.starts_with("RCPT")) {
            envelope.push_back(c);
        }
    }
    EXPECT_EQ(envelope, (std::vector<std::string>{"MAIL FROM:<player@orbalune.test>",
                                                  "RCPT TO:<support@orbalune.test>"}));
    // base64 of "\0player@orbalune.test\0s3cret pass".
    EXPECT_EQ(sink.credentials, "AHGcUMcxluVqhkLokWVeWA64PQZ9MTNoA4SetSEyNCDs");
    EXPECT_NE(sink.data.find("\r\nSubject: Orbalune CS Report\r\n"), std::string::npos);
    EXPECT_NE(sink.data.find("\r\nTo: <support@orbalune.test>\r\n"), std::string::npos);
    EXPECT_NE(sink.data.find("Content-Type: text/plain; charset=UTF-8\r\n"), std::string::npos);
    // The empty line in front ends the headers, so this match also proves that the body follows
    // them directly.
    EXPECT_NE(sink.data.find("\r\n\r\n" + kExpectedBody + "\r\n"), std::string::npos);
}

TEST_F(MailManagerTest, SendRefusesWithoutAnAccountOrTlsAndSaysWhy) {
    struct Case {
        const char* settings;
        const char* why;
    };
    // Nothing listens on port 9 of the loopback address.
    const Case cases[] = {
        {"", "no mail account in "},
        {"EMAIL_ACCOUNT=p@q.r\nSMTP_SERVER=mail.orbalune.test\nENABLE_SSL=false\n",
         "TLS is required for mail.orbalune.test"},
        {"EMAIL_ACCOUNT=p@q.r\nSMTP_SERVER=127.0.0.1\nSMTP_PORT=9\nENABLE_SSL=false\n",
         "Failed to send \"Orbalune CS Report\": "},
        {"EMAIL_ACCOUNT=p@q.r\nSMTP_SERVER=evil/path?x\n", "no mail account in "},
    };
    // Each case must log its own reason as well as the general failure line. The last one names an
    // account but a malformed server, and is reported just like the empty file: a rejected server
    // leaves the settings unconfigured.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // The same manager is used for every case, so Send has to read the file afresh on each
        // call.
        WriteSettings(c.settings);
        orbalune::testing::LogCapture log;
        EXPECT_FALSE(mail.Send());
        EXPECT_TRUE(log.Has(c.why));
        EXPECT_TRUE(log.Has("Failed to send \"Orbalune CS Report\": "));
    }
}

TEST(MailSettings, BrokenLinesAreNamedAndLeaveTheDefaults) {
    MailSettings s;
    s.Parse(
        "SMTP_PORT=0\nSMTP_PORT=70000\nSMTP_PORT=58x\nENABLE_SSL=yes\nEMAIL_ACCOUNT=a b@c\n"
        "SMTP_SERVER=-x\nnonsense\nCOLOUR=red\nPASSWORD= keep # this \n",
        "mail.txt");
    // 0 is too low, 70000 too high and 58x has a trailing letter; none of the three may disturb
    // the default port.
    EXPECT_EQ(s.smtpPort, 465);
    EXPECT_TRUE(s.enableSsl);
    EXPECT_FALSE(s.Configured());
    // Outer spaces are trimmed, but a # inside a value belongs to it and does not start a comment.
    EXPECT_EQ(s.password, "keep # this");
    ASSERT_EQ(s.problems.size(), 8U);
    EXPECT_EQ(s.problems[0], "mail.txt:1: SMTP_PORT is not a port number (1 to 65535)");
    EXPECT_EQ(s.problems[6], "mail.txt:7: no '=' in the line");
    for (const std::string& p : s.problems) {
        // A problem text may end up in a log, so none may quote the password.
        EXPECT_EQ(p.find("keep"), std::string::npos);
    }
}

TEST(MailSettings, APasswordOthersCanReadIsPointedOut) {
    TempFolder profile;
    // Mode 0644 lets others read the file. The missing server is not counted as a problem, so the
    // single entry is the one about the mode.
    TempFolder::WriteFile(profile / "mail.txt", "EMAIL_ACCOUNT=a@b.c\nPASSWORD=x\n");
    ::chmod((profile / "mail.txt").c_str(), 0644);
    const MailSettings open = MailSettings::Load(profile.path());
    ASSERT_EQ(open.problems.size(), 1U);
    EXPECT_NE(open.problems[0].find("chmod 600"), std::string::npos);
    ::chmod((profile / "mail.txt").c_str(), 0600);
    EXPECT_TRUE(MailSettings::Load(profile.path()).problems.empty());
}

}  // namespace
}  // namespace orbalune
