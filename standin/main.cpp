// zorp-standin: the local stand-in of the game's web service, for tests and local play.
//   zorp-standin [--port N] [--fixture FILE]
// Prints "listening on http://127.0.0.1:PORT" once it accepts requests; stops on SIGTERM/SIGINT.
#include "standin/Server.h"
#include "standin/Service.h"
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <pthread.h>
#include <string>

namespace {

void usage() {
    std::cerr << "usage: zorp-standin [--port N] [--fixture FILE]\n"
                 "  --port N        port on 127.0.0.1 (0, the default, picks a free one)\n"
                 "  --fixture FILE  players, questions and the rest of the starting state\n";
}

} // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string fixture = standin::Service::defaultFixturePath();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--port" && i + 1 < argc) {
            char* end = nullptr;
            long p = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || p < 0 || p > 65535) {
                std::cerr << "zorp-standin: bad port " << argv[i] << "\n";
                return 2;
            }
            port = static_cast<int>(p);
        } else if (a == "--fixture" && i + 1 < argc) {
            fixture = argv[++i];
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }

    // Signals are taken by sigwait below; block them before any thread starts.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    auto service = std::make_shared<standin::Service>();
    std::string error;
    if (!service->loadFixtureFile(fixture, &error)) {
        std::cerr << "zorp-standin: " << error << "\n";
        return 1;
    }
    standin::Server server(service);
    if (!server.start(port)) {
        std::cerr << "zorp-standin: cannot listen on 127.0.0.1:" << port
                  << (port ? " (is the port in use? --port 0 picks a free one)" : "") << "\n";
        return 1;
    }
    std::cout << "listening on " << server.baseURL() << std::endl;

    int sig = 0;
    sigwait(&signals, &sig);
    server.stop();
    return 0;
}
