#pragma once
#include "architecture/game/ServiceModel.h"
#include <functional>
#include <memory>

namespace testsupport {

// A test's answers to the service client's calls up to the model: each call a test sets in `on`
// runs instead; one it leaves empty answers as the game's model does (`ServiceModel`: the current
// objects' ids, the stored credential). `install` makes a fresh one the model the client talks
// to; a reset takes it away again.
class StubModel : public architecture::game::ServiceModel {
public:
    struct Calls {
        std::function<platform::core::Value()> storedCredential;
        std::function<std::optional<int>()> currentUserID, currentRoomID, currentQuestionID;
        std::function<void(Powerup)> powerupConsumed;
    } on;

    static std::shared_ptr<StubModel> install() {
        auto m = std::make_shared<StubModel>();
        architecture::installModel(m);
        return m;
    }

    platform::core::Value storedCredential() override {
        return on.storedCredential ? on.storedCredential() : ServiceModel::storedCredential();
    }
    std::optional<int> currentUserID() override {
        return on.currentUserID ? on.currentUserID() : ServiceModel::currentUserID();
    }
    std::optional<int> currentRoomID() override {
        return on.currentRoomID ? on.currentRoomID() : ServiceModel::currentRoomID();
    }
    std::optional<int> currentQuestionID() override {
        return on.currentQuestionID ? on.currentQuestionID() : ServiceModel::currentQuestionID();
    }
    void powerupConsumed(Powerup kind) override {
        if (on.powerupConsumed) return on.powerupConsumed(kind);
        ServiceModel::powerupConsumed(kind);
    }
};

} // namespace testsupport
