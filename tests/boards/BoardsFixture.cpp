/*
 * Prepares the game for tests of its board screens and supplies the data they start from. The
 * start step boots the view and registers screens and widgets, so it has to come before a screen
 * is opened. Player, event and player lists are built as small XML documents of root and row
 * elements, the form in which the tests' service replies come too.
 */
#include "BoardsFixture.h"
#include "architecture/ScreenTable.h"
#include "architecture/game/User.h"
#include "architecture/game/ZVEvent.h"
#include "components/Components.h"
#include "scenes/UpwardCalls.h"
#include "dravik/utilities/Save.h"
#include "platform/xml/XMLNode.h"
#include "scenes/Screens.h"

namespace boardstest {

void BoardsFixture::start(int w, int h) {
    shotsFolder = testsupport::shotsDir("boards").string();
    boot(w, h);
    scenes::Screens::bindAll();
    components::Components::init();
    scenes::UpwardCalls::install();
}

void BoardsFixture::signIn(int id) {
    // The id runs through all the names, so id 7 gives the user viewer7, shown as Viewer 7.
    const std::string i = std::to_string(id);
    architecture::game::User::create(platform::xml::XMLNode::parse("<root><row ID=\"" + i + "\" Username=\"viewer" + i +
                                                                   "\" DisplayName=\"Viewer " + i + "\" Password=\"c" +
                                                                   i + "\"/></root>"),
                                     nullptr, true);
}

void BoardsFixture::inEvent(int id, const std::string& name) {
    using architecture::game::ZVEvent;
    // Joined before on this device: no welcome.
    dravik::utilities::Save::data(ZVEvent::joinedKey(id), true);
    // The name goes into the XML as it stands, so it must not contain quotes, ampersands or angle
    // brackets.
    ZVEvent::create(platform::xml::XMLNode::parse("<root><row ID=\"" + std::to_string(id) + "\" Name=\"" + name +
                                                  "\"/></root>"));
}

void BoardsFixture::go(const std::string& screen, bool keep) {
    const auto* info = architecture::ScreenTable::find(screen);
    // A failed assertion leaves just this function, not the calling test, so a caller that depends
    // on the screen should check that it is open.
    ASSERT_TRUE(info) << screen;
    ScreenFixture::go(*info, keep);
}

void BoardsFixture::press(const platform::display::DisplayObjectPtr& button) {
    tapOn(button);
    advance(0.25);
}

// Scores fall and ranks rise down the list. With firstId 100, row 0 is player 100 with versus
// score 9000, versus rank 10 and place 1; row 1 is player 101 with 8900, 11 and 2. For n = 0 the
// reply is an empty root.
std::string BoardsFixture::players(int n, int firstId) {
    std::string xml = "<root>";
    for (int i = 0; i < n; ++i) {
        const std::string id = std::to_string(firstId + i), rank = std::to_string(i + 1);
        // Ranks that differ from the place in the list, so a row shows the rank its user carries.
        xml += "<row ID=\"" + id + "\" UsersID=\"" + id + "\" DisplayName=\"Player " + id + "\" VersusScore=\"" +
               std::to_string(9000 - 100 * i) + "\" GroupScore=\"" + std::to_string(5000 - 50 * i) +
               "\" VersusRank=\"" + std::to_string(10 + i) + "\" LifetimeVersusRank=\"" + std::to_string(20 + i) +
               "\" GroupRank=\"" + std::to_string(30 + i) + "\" LifetimeGroupRank=\"" + std::to_string(40 + i) +
               "\" Place=\"" + rank + "\"/>";
    }
    return xml + "</root>";
}

} // namespace boardstest
