#pragma once
#include "controls/QuiboButton.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/TextField.h"
#include "platform/xml/XMLNode.h"
#include <memory>
#include <string>

namespace components {
class CustomError;
class LoginInfo;
class TransferDialog;
} // namespace components
namespace dravik::components {
class SpinnerRing;
}

namespace scenes {

// Sign-in of a returning player, by user name and this device's credential or through the
// social network, and the new-device half of a profile transfer. It also starts the loads
// later screens rely on: the level thresholds, the store prices and the banner.
class Login : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    // Log In needs at least this many characters in the user-name field.
    static constexpr size_t MIN_NAME = 5;
    static constexpr double DISABLED_ALPHA = 0.625, DESKTOP_SOCIAL_ALPHA = 0.3;
    // From the reply that signs the player in to the menu.
    static constexpr double MENU_DELAY = 1;
    static const std::string CONNECTION_FAILED;
    static const std::string TRANSFER_DONE;
    // Log In for a name whose saved sign-in is on this device but cannot be read.
    static const std::string SAVED_SIGN_IN_UNREADABLE;

    void init() override;
    void ready() override;

    // Controls, for tests and tools.
    controls::QuiboButtonPtr loginButton, facebookButton;
    platform::display::TextFieldPtr registerText, transferText;
    std::shared_ptr<components::LoginInfo> loginInfo;

private:
    void onLoginChange();
    void login_click();
    void onLoginSuccess(platform::xml::XMLNodePtr reply);
    void onLoginFail(const std::string& message);
    void facebook_click();
    void transfer_click();
    void attemptTransfer();
    void register_click();
    // The user has been built from a sign-in reply; `social` for the social sign-in.
    void signedIn(bool social);
    void busy();
    void showMessage(const std::string& text);

    std::shared_ptr<dravik::components::SpinnerRing> spinner_;
    std::shared_ptr<components::CustomError> message_;
    std::shared_ptr<components::TransferDialog> transferDialog_;
};

} // namespace scenes
