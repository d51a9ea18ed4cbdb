// Replies that carry the wrong thing where the model expects a row: another player, no room, too
// many seats, a duplicate seat, overlapping loads, malformed numbers. Each reply is scripted.
#include "architecture/game/Achievement.h"
#include "architecture/game/Player.h"
#include "architecture/game/Question.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "dravik/utilities/Save.h"
#include "model/ModelTestSupport.h"

using namespace architecture::game;
using dravik::utilities::Save;
using modeltest::reply;
using modeltest::row;
using modeltest::Scripted;
using modeltest::xml;
using platform::core::Value;

namespace {

class HostileModel : public ::testing::Test {
protected:
    void TearDown() override { platform::core::Reset::all(); }

    // Ann (42) signs in; her row issues the credential "tok".
    static UserPtr signIn() {
        return User::create(xml(reply({row({{"ID", "42"}, {"Username", "ann"}, {"Password", "tok"},
                                            {"DifficultyLevel", "3"}, {"LifetimeScore", "500"}})})),
                            nullptr, true);
    }
};

} // namespace

TEST_F(HostileModel, ARefreshOfTheSignedInPlayerTakesOnlyHerOwnRowAndNeverTheCredential) {
    struct Case {
        const char* what;
        std::string body;
        int32_t coins;
    };
    const std::vector<Case> cases = {
        {"a first row that is no user row", reply({row({{"Message", "hi"}})}), 500},
        {"another player's row, with his credential",
         reply({row({{"ID", "99"}, {"Username", "eve"}, {"Password", "evil"}, {"LifetimeScore", "1"}})}), 500},
        {"her own row, carrying a credential", reply({row({{"ID", "42"}, {"Username", "ann"}, {"Password", "other"},
                                                          {"DifficultyLevel", "3"}, {"LifetimeScore", "700"}})}),
         700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scripted service;
        auto ann = signIn();
        bool done = false;
        ann->update([&] { done = true; });
        ASSERT_TRUE(service.answer("GetUserData", c.body));
        EXPECT_TRUE(done);
        EXPECT_EQ(User::current, ann);
        EXPECT_EQ(ann->id, 42);
        EXPECT_EQ(ann->level, 3);
        EXPECT_EQ(ann->coins, c.coins);
        EXPECT_EQ(Save::data("username"), Value("ann"));
        EXPECT_EQ(User::localStoredPassword(), Value("tok"));
        platform::core::Reset::all();
    }
}

TEST_F(HostileModel, OnlyASignInStoresACredential) {
    User::create(xml(reply({row({{"ID", "7"}, {"Username", "bo"}, {"Password", "bos"}})})));
    EXPECT_TRUE(Save::data("username").isAbsent());
    signIn();
    EXPECT_EQ(User::localStoredPassword(), Value("tok"));
}
