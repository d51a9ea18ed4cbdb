/*
 * Carries a profile from one device to another by means of a code. On the giving side `start`
 * requests the transfer, makes it the current one, hands its code to the caller and polls through
 * `checkStatus` and `schedule` until it is done, cancelled or no longer kept. On the receiving
 * side `complete` sends the name and code and saves the credential that comes back. Both sides use
 * the same database request with different arguments filled in, and both show service errors in
 * the current screen's box.
 */
#include "architecture/game/ProfileTransfer.h"
#include "architecture/Database.h"
#include "architecture/game/RowValue.h"
#include "architecture/game/User.h"
#include "architecture/game/Widgets.h"
#include "dravik/tools/Quick.h"
#include "dravik/utilities/Save.h"

namespace architecture::game {

using dravik::utilities::Save;
using platform::core::Value;

const std::string ProfileTransfer::NO_CREDENTIAL_MESSAGE =
    "The transfer could not be completed. Please check the code and try again.";

namespace {

// 0 stands for nobody signed in, and is sent to the service as it is.
int32_t currentUserID() { return User::state().current ? User::state().current->id : 0; }
} // namespace

ProfileTransfer::State& ProfileTransfer::state() {
    static State s;
    return s;
}

void ProfileTransfer::reset() { state() = {}; }

ProfileTransfer::ProfileTransfer(Key, XMLNodePtr element) : XMLClass(std::move(element)) {
    id = RowValue::toInt(att("ID"));
    userID = RowValue::toInt(att("UserID"));
    code = att("Code");
    success = att("Success").value_or("") == "1";
    expiration = att("Expiration");
}

ProfileTransferPtr ProfileTransfer::create(XMLNodePtr xml) {
    // Replacing `current` drops this class's reference to the previous transfer, which ends that
    // one's polling unless someone else still holds it.
    state().current = std::make_shared<ProfileTransfer>(Key{}, std::move(xml));
    return state().current;
}

// Goes straight to the message box with no target and no callbacks, so it neither enters the
// notification queue nor changes its showing flag.
void ProfileTransfer::showError(const std::string& text) {
    widgets().showInCurrentScreen(text, "", nullptr, nullptr);
}

void ProfileTransfer::start(OnSuccess onSuccess, std::function<void(const std::string&)> transferCodeHandler,
                            std::function<void()> onFailure) {
    const auto& user = User::state().current;
    Value username = user && user->email ? Value(*user->email) : Value();
    // The giving side identifies itself by name and stored password and leaves the code empty;
    // `complete` does the reverse. A player without an email sends an empty name.
    Database::transferProfile(username, User::localStoredPassword(), Value(),
                              [onSuccess = std::move(onSuccess),
                               transferCodeHandler = std::move(transferCodeHandler)](XMLNodePtr reply) {
                                  const std::string error = getAttribute(reply, "Error").value_or("");
                                  if (!error.empty()) {
                                      // No transfer to show or poll: a code of a refused start would
                                      // never complete.
                                      showError(error);
                                      return;
                                  }
                                  // `create` stores the transfer as current, and that reference
                                  // keeps it alive once this handler returns, because the polling
                                  // holds it only weakly.
                                  auto transfer = create(reply);
                                  transfer->checkStatus(onSuccess);
                                  // A reply without a code still calls the handler, with empty
                                  // text.
                                  if (transferCodeHandler) transferCodeHandler(transfer->code.value_or(""));
                              },
                              std::move(onFailure));
}

void ProfileTransfer::checkStatus(OnSuccess onSuccess) {
    // The reply holds the transfer weakly: a transfer that nobody keeps (replaced as current,
    // and its screen gone) ends its polling.
    std::weak_ptr<ProfileTransfer> weak = weak_from_this();
    Database::getTransferStatus(id, currentUserID(), User::localStoredPassword(),
                                [weak, onSuccess = std::move(onSuccess)](XMLNodePtr reply) {
                                    auto self = weak.lock();
                                    if (!self) return;
                                    // "Invalid Credentials" ends the polling as a success, just
                                    // like a "Success" of "1". The text must match exactly; a
                                    // reply with another error and no success leads to another
                                    // check.
                                    const bool done = getAttribute(reply, "Success").value_or("") == "1" ||
                                                      getAttribute(reply, "Error").value_or("") == "Invalid Credentials";
                                    self->success = done;
                                    // Tested after `success` is stored but before the callback: a
                                    // cancelled transfer still records the outcome, yet neither
                                    // calls `onSuccess` nor polls again.
                                    if (self->cancelled_) return;
                                    if (done) {
                                        if (onSuccess) onSuccess();
                                        return;
                                    }
                                    // The next check is armed only from a reply, so a slow service
                                    // does not make the checks of one polling chain overlap.
                                    schedule(weak, onSuccess);
                                });
}

void ProfileTransfer::schedule(std::weak_ptr<ProfileTransfer> weak, OnSuccess onSuccess) {
    dravik::tools::Quick::call(2, [weak, onSuccess = std::move(onSuccess)] {
        auto self = weak.lock();
        // Both conditions are tested again after the wait, since the transfer may have been
        // cancelled or released meanwhile.
        if (self && !self->cancelled_) self->checkStatus(onSuccess);
    });
}

void ProfileTransfer::cancel() {
    // Set before the request goes out, so a status reply or a waiting check that comes in
    // afterwards is dropped whatever the service answers. The request names the player, not the
    // transfer's id.
    cancelled_ = true;
    Database::cancelTransfer(currentUserID(), User::localStoredPassword());
}

void ProfileTransfer::complete(const std::string& username, const std::string& code, OnSuccess onSuccess,
                               std::function<void()> onFailure) {
    Database::transferProfile(Value(username), Value(), Value(code),
                              [username, onSuccess = std::move(onSuccess)](XMLNodePtr reply) {
                                  const std::string error = getAttribute(reply, "Error").value_or("");
                                  // An error reply is shown and ends here, with nothing saved and
                                  // neither callback called.
                                  if (!error.empty()) {
                                      showError(error);
                                      return;
                                  }
                                  const std::string credential = getAttribute(reply, "NewPassword").value_or("");
                                  if (credential.empty()) {
                                      // Nothing to sign in with: the old credential stays and the
                                      // player is told, rather than being sent on with none.
                                      showError(NO_CREDENTIAL_MESSAGE);
                                      return;
                                  }
                                  {
                                      // The inner braces destroy the batch before `onSuccess`
                                      // runs, so the callback is not executed inside it.
                                      Save::Batch batch; // the name and its credential together
                                      Save::data("username", Value(username));
                                      // The profile arrives as one signed in by name, so the
                                      // sign-in form offers that name on the next launch too.
                                      Save::data("fromFacebook", Value(false));
                                      // The key includes the name, so each name has its own
                                      // credential: for "player1" it is "passwordplayer1", and
                                      // those of other names stay.
                                      Save::data("password" + username, Value(credential));
                                      Save::flush();
                                  }
                                  // Comes after saving so that the callback can rely on the new
                                  // name and credential. The current user is not changed here.
                                  if (onSuccess) onSuccess();
                              },
                              std::move(onFailure));
}

} // namespace architecture::game
