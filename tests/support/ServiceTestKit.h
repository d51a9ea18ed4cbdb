#pragma once
// What tests of the service client and the model share: a scripted transport that records every
// request and answers when told, a frame pump for replies over loopback, and the stand-in service
// on a free port.
#include "support/FramePump.h"
#include "support/ScriptedService.h"
#include "dravik/network/HTTP.h"
#include "platform/core/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/xml/XMLNode.h"
#include "standin/Server.h"
#include "standin/Service.h"
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The stand-in service on a free loopback port, with its shipped fixture; the service client
// points at it for as long as this lives.
class Standin {
public:
    Standin() : service(std::make_shared<standin::Service>()), server(service) {
        std::string error;
        loaded = service->loadFixtureFile(standin::Service::defaultFixturePath(), &error);
        started = loaded && server.start(0);
        if (started) architecture::Database::setServiceAddress(server.baseURL());
    }
    ~Standin() { server.stop(); }

    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const auto& r : server.requests()) out.push_back(r.operation);
        return out;
    }

    std::shared_ptr<standin::Service> service;
    standin::Server server;
    bool loaded = false;
    bool started = false;
};

} // namespace testsupport
