#pragma once
#include "controls/QuiboButton.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/TextField.h"
#include "platform/xml/XMLNode.h"
#include <memory>
#include <string>

namespace components {
class BackButton;
class CustomError;
class LoginInfo;
} // namespace components
namespace dravik::components {
class SpinnerRing;
}

namespace scenes {

// Creates the player's account, tied to this device, or signs the player up through the social
// network.
class Register : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    static constexpr double DISABLED_ALPHA = 0.625, DESKTOP_SOCIAL_ALPHA = 0.3;
    static const std::string INVALID_NAME;
    static const std::string DEVICE_WARNING;
    static const std::string SOCIAL_ADVICE;
    // A social sign-up whose reply names another player than the one that was sent.
    static const std::string SOCIAL_MISMATCH;

    void init() override;
    // The Register button's action: checks the name, warns, and registers once the warning closes.
    void register_click();

    // Controls, for tests and tools.
    controls::QuiboButtonPtr registerButton, facebookButton;
    platform::display::TextFieldPtr warningText;
    std::shared_ptr<components::LoginInfo> loginInfo;

private:
    void onRegisterChange();
    void sendRegistration();
    void onRegistered(platform::xml::XMLNodePtr reply);
    void onRegistrationLost(const std::string& name);
    void facebook_click();
    void onFacebookSuccess(platform::xml::XMLNodePtr reply);
    void onFacebookFail(const std::string& message);
    void onFaceBookCancel();
    // Ends the spinner, brings every control back and shows `text`.
    void backToIdle(const std::string& text);
    void showMessage(const std::string& text, std::function<void()> onClose = nullptr);
    // Achievements and counters of the user just built, then the menu.
    static void openMenu();

    std::shared_ptr<dravik::components::SpinnerRing> spinner_;
    std::shared_ptr<components::CustomError> message_;
    std::shared_ptr<components::BackButton> back_;
};

} // namespace scenes
