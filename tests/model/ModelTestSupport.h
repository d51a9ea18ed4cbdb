/*
 * Builds the service's XML replies from plain attribute lists and names the shared test helpers
 * once for the model tests. row() makes one element, reply() puts rows under a root, and xml()
 * parses the text.
 */
#pragma once
#include "architecture/Database.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "dravik/network/HTTP.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/xml/XMLNode.h"
#include "standin/Server.h"
#include "standin/Service.h"
#include "support/ServiceTestKit.h"
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace modeltest {

using architecture::Database;
using platform::core::Value;
using XMLPtr = std::shared_ptr<platform::xml::XMLNode>;

// A parse failure is recorded without stopping the test, and the caller then receives null.
inline XMLPtr xml(const std::string& text) {
    auto node = platform::xml::XMLNode::parse(text);
    EXPECT_TRUE(node) << text;
    return node;
}

using testsupport::Sent;
// Requests are recorded and answered only when the test says so.
using Scripted = testsupport::ScriptedService;

// A user row with the given attributes.
inline std::string row(const std::vector<std::pair<std::string, std::string>>& attrs, const std::string& name = "row") {
    // Values are written as they are, without escaping, so they must not contain quotes,
    // ampersands or opening angle brackets.
    std::string out = "<" + name;
    for (const auto& [k, v] : attrs) out += " " + k + "=\"" + v + "\"";
    return out + "/>";
}
// Keeps the order of the rows, on which seats and last-row messages depend.
inline std::string reply(const std::vector<std::string>& rows) {
    std::string out = "<root>";
    for (const auto& r : rows) out += r;
    return out + "</root>";
}

using testsupport::pumpUntil;
using testsupport::Standin;

} // namespace modeltest
