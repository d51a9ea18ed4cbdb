#pragma once
#include "dravik/base/ClassInfo.h"
#include "platform/display/DisplayObject.h"
#include "support/ServiceTestKit.h"
#include "support/TestEnv.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace boardstest {

// The game's art, screens and widget registry on a native view of the chosen size, virtual time,
// a signed-in player and a scripted service that answers only when told.
class BoardsFixture : public ::testing::Test {
protected:
    void SetUp() override { start(1080, 1920); }
    void TearDown() override;

    void start(int w, int h);
    // Signs in player `id` (the current user) without a request.
    static void signIn(int id);
    // Makes `name` (id `id`) the current event without a request.
    static void inEvent(int id, const std::string& name);

    static void go(const std::string& screen, bool keep = false);
    static void frames(int n);
    static void advance(double seconds);
    static void tap(double stageX, double stageY);
    static void tapOn(const platform::display::DisplayObjectPtr& o);
    // Taps a button and lets its press animation end, after which its action runs.
    static void press(const platform::display::DisplayObjectPtr& button);
    static void type(const platform::display::DisplayObjectPtr& input, const std::string& text);
    static std::string current();
    static std::string message();
    static bool messageShowing();
    static void closeMessage();
    static bool played(const std::string& id);

    // A reply of `n` player rows, ids from `firstId`, each with its ranks and scores.
    static std::string players(int n, int firstId = 100);

    // Renders the stage into /tmp/shots/boards/`file` and returns the path.
    std::string shoot(const std::string& file);

    std::unique_ptr<testsupport::ScriptedService> scripted;
    testsupport::ScriptedService& svc() { return *scripted; }
    testsupport::TempDir data;
    int nativeW = 1080, nativeH = 1920;
};

} // namespace boardstest
