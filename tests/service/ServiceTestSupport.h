/*
 * Gathers what the service tests share: short names for the request, reply and transport types,
 * and a quick way to turn text into a reply node. Everything sits in one namespace, so a test that
 * opens it reaches the operations and the test kit alike.
 */
#pragma once
#include "architecture/Database.h"
#include "architecture/Model.h"
#include "support/StubModel.h"
#include "dravik/network/HTTP.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/xml/XMLNode.h"
#include "standin/Server.h"
#include "standin/Service.h"
#include "support/ServiceTestKit.h"
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace servicetest {

using architecture::Database;
using platform::core::Value;
using XMLPtr = std::shared_ptr<platform::xml::XMLNode>;

using testsupport::Sent;
// A recording transport in place of the network for as long as it lives.
using Capture = testsupport::ScriptedService;

inline XMLPtr xml(const std::string& text) { return platform::xml::XMLNode::parse(text); }

using testsupport::pumpUntil;
using testsupport::pumpUntilIdle;
using testsupport::Standin;

} // namespace servicetest
