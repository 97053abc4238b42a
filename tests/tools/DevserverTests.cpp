// The devserver as a tester runs it: its own process on a free port with a fresh records file,
// spoken to over HTTP the way the game speaks to its servers.
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

// Each test gets its own fixture, which fills a temporary folder, spawns the program on it, takes
// the port from the program's output and points an HTTP client at that port. The tests then send
// requests and compare the answers with the files in that folder, or with the records read back
// through /reports. Calls have an order: the port is known only after Start succeeds, and the
// printed text and the records file are checked after Stop, once the process has ended.
extern char** environ;

namespace {

using Json = nlohmann::ordered_json;

// The two keys travel by different routes, this one as the access-key header and the next as the
// apikey query parameter, so both kinds of redaction are exercised.
const std::string kAccessKey = "5f0c2d9e-1a7b-4c3e-8d6f-2b9a0e4c7d15";
const std::string kLoggingKey = "Qm7Zt2Lk9Wx4Pv8Rn3Js6Hd1Fb5Gc0Ya";
const std::string kConfig = R"({"code":"0","msg":"ok","data":{"indexShowAds":3}})";
// The members are deliberately not in alphabetical order: a parser that sorted them would put
// difficulty before level, and the comparison with dump() would fail. There are no spaces because
// dump() writes none.
const std::string kReport = R"({"clientTime":1500,"level":3,"difficulty":"easy"})";
const std::string kNotification = R"({"clientTime":1500,"request_id":"1500abc","player_id":"abc"})";
const std::string kSecret = "the content of a file outside the more-games folder";

// The stream is a temporary, so the file is closed by the end of the statement and the next
// request sees the whole content. An existing file is replaced.
void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A file that can't be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The devserver executable in a process of its own, its output read through a pipe.
class DevserverProcess {
public:
    // pid_ is positive only between a successful Start and Stop, so a test that has already called
    // Stop doesn't signal or wait a second time.
    ~DevserverProcess() {
        if (pid_ > 0) Stop();
    }

    // Starts it and waits (up to 10 s) for the line that gives its address; false if none came.
    bool Start(const std::vector<std::string>& options) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return false;
        std::vector<std::string> args = {DEVSERVER};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        // argv points into the strings of args, so args must stay unchanged until the spawn.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Both output streams go into the one pipe, so error messages land in text_ beside the
        // address line.
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        const int failed = posix_spawn(&pid_, DEVSERVER, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to give up its copy of the write end, or the pipe would never report its
        // end after the child has gone.
        close(pipeEnds[1]);
        output_ = pipeEnds[0];
        if (failed != 0) {
            // A failed spawn leaves the pid unspecified, and the destructor must not signal a
            // stray number.
            pid_ = -1;
            return false;
        }
        const std::string marker = "http://127.0.0.1:";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Looks for a line end and not just the marker, since a read can stop inside the port: 54
        // of 54321 would parse as a port too.
        while (text_.find('\n') == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            if (!ReadSome(100)) break;
        }
        const std::size_t at = text_.find(marker);
        if (at == std::string::npos) return false;
        // atoi stops at the first character that isn't a digit, so text after the port does no
        // harm; with no digits it gives 0, which counts as failure.
        port_ = std::atoi(text_.c_str() + at + marker.size());
        return port_ > 0;
    }

    // Asks it to stop as Ctrl-C would and returns its exit status (-1 if it did not exit).
    int Stop() {
        kill(pid_, SIGTERM);
        int status = 0;
        const pid_t done = waitpid(pid_, &status, 0);
        pid_ = -1;
        // What the child wrote stays in the pipe after its exit, so it can be collected without
        // waiting.
        while (ReadSome(0)) {
        }
        close(output_);
        // A process killed by the signal itself gives -1; 0 means it ended by a normal exit.
        return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int port() const { return port_; }
    // This doesn't read the pipe: text printed while requests are served is added by Stop.
    const std::string& output() const { return text_; }  // everything it printed so far

private:
    // True only if bytes were added to text_; a timeout, an error and the end of the pipe all give
    // false. Polling first keeps read from blocking.
    bool ReadSome(int waitMillis) {
        pollfd ready{output_, POLLIN, 0};
        if (poll(&ready, 1, waitMillis) <= 0) return false;
        char buffer[4096];
        const ssize_t got = read(output_, buffer, sizeof buffer);
        if (got <= 0) return false;
        text_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    int port_ = 0;
    std::string text_;
};

class DevserverTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_ / "moregames/icons");
        WriteFile(dir_ / "config.json", kConfig);
        WriteFile(dir_ / "moregames/android.xml", "<moregames></moregames>");
        // The explicit length keeps the two zero bytes; without it the string would end after 8
        // bytes.
        WriteFile(dir_ / "moregames/icons/a.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
        WriteFile(dir_ / "secret.txt", kSecret);
        // A relative link target is resolved from the link's own folder, so this leads to
        // secret.txt beside moregames.
        std::filesystem::create_symlink("../secret.txt", dir_ / "moregames/escape.txt");
        // Port 0 lets the system choose a free one. A failure here skips the test body, which
        // would otherwise use an empty client_.
        ASSERT_TRUE(server_.Start({"--port", "0", "--db", dir_ / "records.db", "--remote-config",
                                   dir_ / "config.json", "--moregames", dir_ / "moregames"}))
            << server_.output();
        client_.emplace("127.0.0.1", server_.port());
        client_->set_url_encode(false);  // paths go out exactly as written here
    }

    // A failed request gives a null value, whose size is 0, so the callers' size checks fail
    // cleanly.
    Json Reports(const std::string& query = "") {
        auto answer = client_->Get("/reports" + query);
        if (!answer || answer->status != 200) return Json();
        return Json::parse(answer->body);
    }

    // Members are destroyed in reverse order: the server is stopped before its folder is removed.
    testsupport::TempDir dir_{"devserver"};
    DevserverProcess server_;
    std::optional<httplib::Client> client_;
};

std::string HeaderValue(const Json& record, const std::string& name) {
    for (const auto& header : record["headers"]) {
        if (header["name"] == name) return header["value"];
    }
    return "(absent)";
}

TEST_F(DevserverTest, RecordsEachRequestInOrderWithItsSecretsRedacted) {
    const auto config = client_->Get("/api/remote_config.jsp?player_id=dev%26ice&environment=DEV",
                                     {{"access-key", kAccessKey}});
    ASSERT_TRUE(config);
    EXPECT_EQ(config->status, 200);
    const auto report = client_->Post(
        "/?apikey=" + kLoggingKey, {{"Accept", "text/json"}},
        [](std::size_t, httplib::DataSink& sink) {
            sink.write(kReport.data(), 10);  // two chunks
            sink.write(kReport.data() + 10, kReport.size() - 10);
            sink.done();
            return true;
        },
        "application/json");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->status, 200);
    const auto notification = client_->Post("/api/user.jsp", {{"access-key", kAccessKey}},
                                            kNotification, "application/json");
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification->status, 200);
    EXPECT_FALSE(Json::parse(notification->body, nullptr, false).is_discarded());

    const Json records = Reports();
    ASSERT_EQ(records.size(), 3u) << records.dump(2);
    const Json& get = records[0];
    EXPECT_EQ(get["method"], "GET");
    EXPECT_EQ(get["path"], "/api/remote_config.jsp");
    // The query must be split before it is decoded, or %26 would cut the value into dev and ice.
    EXPECT_EQ(get["query"], Json({{"player_id", "dev&ice"}, {"environment", "DEV"}}));
    EXPECT_EQ(get["rawQuery"], "player_id=dev%26ice&environment=DEV");
    EXPECT_EQ(HeaderValue(get, "access-key"), "***");

    const Json& log = records[1];
    EXPECT_EQ(log["method"], "POST");
    EXPECT_EQ(log["path"], "/");
    EXPECT_EQ(log["query"], Json({{"apikey", "***"}}));
    EXPECT_EQ(log["rawQuery"], "apikey=***");
    EXPECT_EQ(log["chunked"], true);
    EXPECT_EQ(log["body"], kReport);
    EXPECT_EQ(log["json"].dump(), kReport);  // parsed with its members in the order sent
    EXPECT_EQ(HeaderValue(log, "Accept"), "text/json");
    EXPECT_EQ(HeaderValue(log, "access-key"), "(absent)");

    const Json& user = records[2];
    EXPECT_EQ(user["path"], "/api/user.jsp");
    EXPECT_EQ(user["chunked"], false);
    EXPECT_EQ(user["body"], kNotification);
    EXPECT_EQ(HeaderValue(user, "access-key"), "***");

    // since leaves out the record it names, so the second and third remain. A count of two also
    // shows that the earlier GET of /reports was not recorded.
    const Json later = Reports("?since=" + get["id"].dump());
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0]["id"], log["id"]);
    EXPECT_EQ(client_->Get("/reports?since=soon")->status, 400);

    // Neither secret is shown, printed or stored.
    const std::string shown = records.dump();
    EXPECT_EQ(server_.Stop(), 0);
    const std::string stored = ReadFile(dir_ / "records.db");
    // Finding the report as plain text shows that the search below can find a key if one was
    // stored.
    EXPECT_NE(stored.find(kReport), std::string::npos);
    for (const std::string& secret : {kAccessKey, kLoggingKey}) {
        EXPECT_EQ(shown.find(secret), std::string::npos) << secret;
        EXPECT_EQ(server_.output().find(secret), std::string::npos) << server_.output();
        EXPECT_EQ(stored.find(secret), std::string::npos) << secret;
    }
}

TEST_F(DevserverTest, ServesTheRemoteConfigurationFileAsItStandsAtEachRequest) {
    const std::string path = "/api/remote_config.jsp?player_id=abc&environment=RELEASED";
    auto answer = client_->Get(path);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, kConfig);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");

    // The server keeps running, so the new text must come from a fresh read, and it must be passed
    // on without being parsed.
    WriteFile(dir_ / "config.json", "{\"data\": not json");  // a tester breaks it on purpose
    answer = client_->Get(path);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "{\"data\": not json");
}

TEST_F(DevserverTest, ServesTheMoreGamesFolderAndNothingOutsideIt) {
    auto document = client_->Get("/more_game/files/android.xml");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->status, 200);
    EXPECT_EQ(document->body, "<moregames></moregames>");
    EXPECT_EQ(document->get_header_value("Content-Type"), "application/xml");
    auto icon = client_->Get("/more_game/files/icons/a.png");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->status, 200);
    EXPECT_EQ(icon->body, ReadFile(dir_ / "moregames/icons/a.png"));
    EXPECT_EQ(icon->get_header_value("Content-Type"), "image/png");

    // Decoded, %2e is a dot and %2F a slash, so the check has to hold for the decoded path. From
    // icons it takes two steps up to reach secret.txt. substr(1) drops the leading slash that %2F
    // puts back.
    for (const std::string& path : {
             std::string("/more_game/files/../secret.txt"),
             std::string("/more_game/files/%2e%2e/secret.txt"),
             std::string("/more_game/files/icons/..%2F..%2Fsecret.txt"),
             "/more_game/files/%2F" + (dir_ / "secret.txt").substr(1),  // an absolute path
             std::string("/more_game/files/escape.txt"),                // a link that leads outside
             std::string("/more_game/files/icons"),                     // a folder, not a file
         }) {
        const auto answer = client_->Get(path);
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 404) << path;
        EXPECT_EQ(answer->body.find(kSecret), std::string::npos) << path;
    }
}

}  // namespace
