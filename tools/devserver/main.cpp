// devserver: a local stand-in for the game's servers, for trying the game against real HTTP.
// It serves the remote configuration from a file, accepts the user notification and the logging
// reports, records every request in its own SQLite file and shows them at GET /reports, and
// serves the more-games document and icons from a folder. A development tool, not the game.
//   devserver [--port 8787] [--bind 127.0.0.1] [--db FILE] [--remote-config FILE]
//             [--moregames DIR]
#include <httplib.h>
#include <signal.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

#include "tools/devserver/Records.h"
#include "tools/devserver/Routes.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    CLI::App cli{"devserver: a local configuration, logging and more-games server for the game"};
    int port = 8787;
    std::string bind = "127.0.0.1";
    std::string db = (fs::temp_directory_path() / "missingline-devserver.db").string();
    std::string remoteConfig = ML_DEVSERVER_SAMPLES "/remote_config.json";
    std::string moreGames = ML_DEVSERVER_SAMPLES "/moregames";
    cli.add_option("--port", port, "Port to listen on; 0 picks a free one")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    cli.add_option("--bind", bind, "Address to listen on")->capture_default_str();
    cli.add_option("--db", db, "SQLite file the requests are recorded in")->capture_default_str();
    cli.add_option("--remote-config,--config", remoteConfig,
                   "File served as the remote configuration answer, read again on each request")
        ->capture_default_str()
        ->check(CLI::ExistingFile);
    cli.add_option("--moregames", moreGames,
                   "Folder served under /more_game/files/ (android.xml, icons)")
        ->capture_default_str()
        ->check(CLI::ExistingDirectory);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }

    // SIGINT and SIGTERM are taken by the main thread below; every server thread inherits the
    // blocked mask, so none is interrupted.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        devserver::Records records(db);
        const devserver::Served served{fs::absolute(remoteConfig), fs::canonical(moreGames)};
        httplib::Server server;
        devserver::AddRoutes(server, records, served);
        devserver::LogEachRequest(server);
        const int bound = port == 0 ? server.bind_to_any_port(bind)
                                    : (server.bind_to_port(bind, port) ? port : -1);
        if (bound <= 0) {
            std::cerr << "devserver: cannot listen on " << bind << ":" << port << "\n";
            return 1;
        }
        devserver::PrintLine("devserver listening on http://" + bind + ":" + std::to_string(bound) +
                             " (records in " + db + ")");
        std::thread serving([&server] {
            server.listen_after_bind();
            kill(getpid(), SIGTERM);  // wakes the main thread when serving ends on its own
        });
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
        serving.join();
        devserver::PrintLine("devserver stopped");
    } catch (const std::exception& e) {
        std::cerr << "devserver: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
