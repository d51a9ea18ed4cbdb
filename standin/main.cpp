// zorp-standin: the local stand-in of the game's web service, for tests and local play.
//   zorp-standin [--port N] [--fixture FILE] [--state FILE]
// Prints "listening on http://127.0.0.1:PORT" once it accepts requests; stops on SIGTERM/SIGINT,
// and then writes the players to the --state file, which it read when it started.
#include "standin/Arguments.h"
#include "standin/Server.h"
#include "standin/Service.h"
#include "standin/StateFile.h"
#include <csignal>
#include <iostream>
#include <pthread.h>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const auto args = standin::Arguments::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (args.exit) {
        std::cerr << args.message;
        return args.code;
    }

    // Signals are taken by sigwait below; block them before any thread starts.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    auto service = std::make_shared<standin::Service>();
    std::string error;
    const std::string fixture = args.fixture.empty() ? standin::Service::defaultFixturePath() : args.fixture;
    if (!service->loadFixtureFile(fixture, &error)) {
        std::cerr << "zorp-standin: " << error << "\n";
        return 1;
    }
    if (!args.state.empty()) {
        auto why = standin::StateFile::load(*service, args.state);
        if (!why) why = standin::StateFile::checkWritable(args.state);
        if (why) {
            std::cerr << "zorp-standin: " << *why << "\n";
            return 1;
        }
    }
    standin::Server server(service);
    if (!server.start(args.port)) {
        std::cerr << "zorp-standin: cannot listen on 127.0.0.1:" << args.port
                  << (args.port ? " (is the port in use? --port 0 picks a free one)" : "") << "\n";
        return 1;
    }
    std::cout << "listening on " << server.baseURL() << std::endl;

    int sig = 0;
    sigwait(&signals, &sig);
    server.stop();
    if (!args.state.empty()) {
        if (auto why = standin::StateFile::save(*service, args.state)) {
            std::cerr << "zorp-standin: " << *why << "\n";
            return 1;
        }
    }
    return 0;
}
