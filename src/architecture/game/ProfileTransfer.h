#pragma once
#include "architecture/game/XMLClass.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace architecture::game {

class ProfileTransfer;
using ProfileTransferPtr = std::shared_ptr<ProfileTransfer>;

// Moving an account to another device with a one-time code. The old device starts a transfer,
// shows its code and polls its status every 2 s until the new device has completed it; the new
// device sends the user name and the code and stores the new device credential it gets back.
class ProfileTransfer : public XMLClass, public std::enable_shared_from_this<ProfileTransfer> {
    struct Key {
        explicit Key() = default;
    };

public:
    using OnSuccess = std::function<void()>;

    // Reads a TransferProfile reply; the new transfer becomes `current`.
    static ProfileTransferPtr create(XMLNodePtr xml);
    ProfileTransfer(Key, XMLNodePtr xml);

    int32_t id = 0;
    int32_t userID = 0;
    // The code the player types on the new device. It never goes to the debug output or the store.
    std::optional<std::string> code;
    bool success = false;
    std::optional<std::string> expiration;
    bool cancelled() const { return cancelled_; }

    // The transfer built last. It is the one owner of a running poll: a transfer that is no
    // longer current and held by nobody stops polling.
    struct State {
        ProfileTransferPtr current;
    };
    static State& state();

    // Old device: TransferProfile for the signed-in player; the reply becomes `current`, starts
    // its status checks with `onSuccess` and hands its code to `transferCodeHandler`. A refusal
    // (an error reply) shows its text in the current screen's message box and starts nothing.
    static void start(OnSuccess onSuccess, std::function<void(const std::string& code)> transferCodeHandler,
                      std::function<void()> onFailure = nullptr);
    // New device: TransferProfile with `username` and `code`. A refusal shows its text in the
    // message box; a reply without a new credential is a failure too (it says so); otherwise the
    // user name and its new credential are stored and `onSuccess` runs.
    static void complete(const std::string& username, const std::string& code, OnSuccess onSuccess,
                         std::function<void()> onFailure = nullptr);
    // Stops the polling (a reply still on its way is ignored) and sends CancelTransfer.
    void cancel();

    // The message shown when a completing reply carries no new credential.
    static const std::string NO_CREDENTIAL_MESSAGE;

    static void reset();

private:
    void checkStatus(OnSuccess onSuccess);
    static void schedule(std::weak_ptr<ProfileTransfer> weak, OnSuccess onSuccess);
    static void showError(const std::string& text);
    bool cancelled_ = false;
};

} // namespace architecture::game
