#pragma once
#include "architecture/Database.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/DisplayObject.h"
#include "platform/xml/XMLNode.h"
#include "standin/Service.h"
#include "support/PlainScreen.h"
#include "support/ScreenFixture.h"
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace friendstest {

// Screens these roads reach that are not under test here: one colour and their name.
#define FRIENDSTEST_SCREEN(Name)                   \
    class Name : public testsupport::PlainScreen { \
        ZV_CLASS_DECL()                            \
    };
FRIENDSTEST_SCREEN(Menu)
FRIENDSTEST_SCREEN(MultiplayerMenu)
FRIENDSTEST_SCREEN(PregameSplash)
FRIENDSTEST_SCREEN(Profile)
#undef FRIENDSTEST_SCREEN

// The stand-in service answering in this process: each request is handled at once and its reply
// handed back before the next frame, unless the test holds replies (then they wait for
// `release`, or are never delivered).
class InProcessService {
public:
    struct Call {
        std::string op;
        standin::Params params;
    };
    InProcessService();
    ~InProcessService();

    std::shared_ptr<standin::Service> service;
    std::vector<Call> calls;
    bool hold = false;

    // Hands every reply that is due to its caller.
    void deliver();
    // Delivers the held replies.
    void release();
    size_t count(const std::string& op) const;
    const Call* lastOf(const std::string& op) const;
    // The replies waiting.
    size_t waiting() const { return due_.size() + held_.size(); }
    // Replaces the stand-in's answer to `op` with `xml`.
    void override(const std::string& op, const std::string& xml);
    // The next `count` requests of `op` are carried out, but their replies are lost: the
    // request's failure function runs instead, as the transport's does.
    void failNext(const std::string& op, int count = 1) { failing_.emplace_back(op, count); }

private:
    struct Reply {
        architecture::Database::XMLHandler callback;
        std::string xml;
        std::function<void()> onFailure;
        bool lost = false;
    };
    bool takeFailure(const std::string& op);
    std::vector<std::pair<std::string, int>> failing_;
    std::vector<Reply> due_, held_;
    std::vector<std::pair<std::string, std::string>> overrides_;
};

// The game's art, widgets and the host's and friends screens on a native view of a chosen size,
// signed in as the fixture's "demo_player", virtual time, the stand-in in this process.
class FriendsFixture : public testsupport::ScreenFixture {
protected:
    void SetUp() override { start(1080, 1920); }
    void TearDown() override;
    void start(int w, int h);

    // The visible texts of the stage, in display order.
    static std::vector<std::string> texts();
    static bool showsText(const std::string& text);
    // Hosts a private game from a menu and lets the room load.
    void hostGame();
    // The stand-in's player `userId` is invited into the current room (a simulated player takes
    // the seat at the room's next poll).
    void inviteIntoRoom(int userId);

    // The stand-in in this process; its replies are handed back before each frame.
    std::unique_ptr<InProcessService> svc;
    static constexpr int DEMO = 6;
};

} // namespace friendstest
