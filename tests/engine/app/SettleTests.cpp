// `settle`: frames run until the network is quiet, against a real server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Game.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/app/Platform.h"
#include "engine/app/Script.h"
#include "engine/http/HttpClient.h"
#include "tests/engine/http/LoopbackServer.h"

using namespace engine;
using httptest::Gate;
using httptest::LoopbackServer;

namespace {

// Opens the gate on the game's `frame`th frame, so the server can answer only after it.
class OpenOnFrame : public System {
public:
    // The gate is held by reference and has to outlive this system.
    OpenOnFrame(Gate& gate, std::int64_t frame) : gate_(gate), frame_(frame) {}
    void BeginFrame(Engine& e) override {
        // Compared for equality, so the system must be added before the frame count reaches
        // `frame_`; a count already past it would never match.
        if (e.time.frameCount == frame_) gate_.Open();
    }

private:
    Gate& gate_;
    std::int64_t frame_;
};

// A test game with an empty scene.
std::unique_ptr<Game> EmptyGame() {
    // One scene whose builder adds nothing, so whatever keeps a settle running comes from the
    // request a test sends.
    auto game = std::make_unique<Game>(Platform::CreateForTests(),
                                       std::vector<SceneBuilder>{[](Engine&) {}});
    game->Boot(0);
    return game;
}

// Sends a GET to `url`; `answer` receives the body, or "failed: " and why.
void Fetch(Game& game, const std::string& url, std::string& answer) {
    HttpRequest request;
    request.url = url;
    // Until the callback runs, `answer` stays as the caller left it, which is how a test tells a
    // pending request from a finished one. It is captured by reference, so the caller's string is
    // what gets written.
    game.engine().http().Send(request, [&answer](const Result<HttpResponse>& r) {
        answer = r ? r->body : "failed: " + r.error();
    });
}

}  // namespace

TEST(Settle, RunsFramesUntilThePendingRequestHasCompleted) {
    Gate gate;
    LoopbackServer server([&](httplib::Server& s) {
        s.Get("/held", [&](const httplib::Request&, httplib::Response& res) {
            // Holds the reply back until the opener reaches frame 5. The ten seconds are a cap, so
            // the handler returns even if the gate is never opened.
            gate.WaitUpTo(std::chrono::seconds(10));
            res.set_content("answered", "text/plain");
        });
    });
    ASSERT_TRUE(server.running());
    OpenOnFrame opener(gate, 5);
    auto game = EmptyGame();
    game->engine().AddSystem(&opener);
    HeadlessDriver driver(*game);
    std::string answer;
    Fetch(*game, server.Url("/held"), answer);

    auto script = ParseScript("settle 20\n");
    ASSERT_TRUE(script.ok()) << script.error();
    std::ostringstream err;
    EXPECT_EQ(driver.RunScript(*script, err), 0) << err.str();

    EXPECT_EQ(answer, "answered");
    EXPECT_EQ(game->engine().http().pending(), 0u);
    EXPECT_GT(game->engine().time.frameCount, 5) << "the server answers only after frame 5";
    // If frames stopped before the fifth, this frees a handler still waiting, so the server need
    // not sit out the cap.
    gate.Open();
}

TEST(Settle, WithNothingPendingRunsOneFrame) {
    auto game = EmptyGame();
    HeadlessDriver driver(*game);
    EXPECT_TRUE(driver.Settle());
    EXPECT_EQ(game->engine().time.frameCount, 1);
    // The frame comes before the limit counts: even with 0 seconds allowed one frame runs, taking
    // the count from 1 to 2, and a quiet network still gives true.
    EXPECT_TRUE(driver.Settle(0));
    EXPECT_EQ(game->engine().time.frameCount, 2);
}

TEST(Settle, GivesUpWhenItsTimeHasPassed) {
    Gate gate;
    LoopbackServer server([&](httplib::Server& s) {
        s.Get("/held", [&](const httplib::Request&, httplib::Response& res) {
            gate.WaitUpTo(std::chrono::seconds(10));
            res.set_content("late", "text/plain");
        });
    });
    ASSERT_TRUE(server.running());
    auto game = EmptyGame();
    HeadlessDriver driver(*game);
    std::string answer;
    Fetch(*game, server.Url("/held"), answer);

    // The gate stays shut throughout, so the request cannot finish within 0.1 s. Giving up returns
    // false but does not cancel the request, which is why one is still pending below.
    EXPECT_FALSE(driver.Settle(0.1));
    EXPECT_EQ(answer, "");
    EXPECT_EQ(game->engine().http().pending(), 1u);
    EXPECT_GE(game->engine().time.frameCount, 1);
    // Lets the handler answer now, so that shutting the server down does not wait for its
    // ten-second cap.
    gate.Open();
}
