#pragma once
#include "dravik/scene/GpuScene.h"
#include "platform/display/TextField.h"
#include "platform/xml/XMLNode.h"
#include <memory>
#include <string>

namespace components {
class CustomError;
class LoginInfo;
} // namespace components
namespace dravik::components {
class SpinnerRing;
}

namespace scenes {

// Asks the service to reset a password: a user name and the new password, then the sign-in
// screen, or the service's refusal on this screen.
class ForgotPassword : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    static const std::string INVALID_NAME;
    static const std::string INVALID_PASSWORD;

    void init() override;
    // The Submit button's action.
    void recover_click();

    platform::display::TextFieldPtr title, explanation;
    std::shared_ptr<components::LoginInfo> loginInfo;

private:
    void onReply(platform::xml::XMLNodePtr reply);
    void showMessage(const std::string& text);

    std::shared_ptr<dravik::components::SpinnerRing> spinner_;
    std::shared_ptr<components::CustomError> message_;
};

} // namespace scenes
