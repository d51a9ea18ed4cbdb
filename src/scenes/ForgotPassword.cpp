/*
 * Shows a form for an email address and a new password and sends them as a reset request. init
 * places the texts and the form under the logo and ties the Submit button to recover_click, which
 * checks both fields before it calls the database. Both outcomes of the request meet in onReply,
 * where a null reply stands for no answer. From there the player either sees a message and keeps
 * the form, or moves on to the sign-in screen.
 */
#include "scenes/ForgotPassword.h"
#include "scenes/CurrentScreen.h"
#include "architecture/Database.h"
#include "architecture/ScreenTable.h"
#include "architecture/XMLHelper.h"
#include "components/CustomError.h"
#include "components/LoginInfo.h"
#include "components/VorlapLogo.h"
#include "controls/QuiboInput.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/scene/SceneController.h"
#include "scenes/Login.h"
#include "tools/QuiboText.h"

ZV_CLASS_DEF(scenes::ForgotPassword, "scenes", dravik::scene::GpuScene)

namespace scenes {

using controls::QuiboInput;
using dravik::scene::SceneController;
using platform::core::Value;

const std::string ForgotPassword::INVALID_NAME = "Your email address appears to be invalid.";
const std::string ForgotPassword::INVALID_PASSWORD =
    "Your password must be between 5-14 characters and not contain any spaces.";

namespace {
constexpr double TITLE_BELOW_LOGO = 200, TITLE_HEIGHT = 100, TEXT_INSET = 75, TEXT_HEIGHT = 100,
                 FORM_BELOW_TEXT = 150, SUBMIT_PADDING = 110;
} // namespace

// The components looked up here may be absent, so each is tested before use, here and in the later
// methods.
void ForgotPassword::init() {
    spinner_ = getComponent<dravik::components::SpinnerRing>();
    message_ = getComponent<components::CustomError>();
    loginInfo = getComponent<components::LoginInfo>();
    auto self = std::static_pointer_cast<platform::display::DisplayObjectContainer>(shared_from_this());
    // Stands in for the logo's position when there is no logo. The title then sits at 500, the
    // explanation at 600 and the form at 600 + 100 + 150 = 850.
    double y = 300;
    if (auto logo = getComponent<components::VorlapLogo>()) y = logo->y();
    y += TITLE_BELOW_LOGO;
    title = tools::QuiboText::create(self, {{"style", "gray_large"}, {"size", 65}, {"text", "Forgot your password?"},
                                            {"x", 0}, {"y", y}, {"w", 1080}, {"h", TITLE_HEIGHT}});
    y += TITLE_HEIGHT;
    explanation = tools::QuiboText::create(
        self, {{"style", "gray_small"}, {"size", 30}, {"text", "Enter your email address below and we'll send you a new one."},
               {"x", TEXT_INSET}, {"y", y}, {"w", 1080 - 2 * TEXT_INSET}, {"h", TEXT_HEIGHT}});
    if (!loginInfo) return;
    loginInfo->setY(y + TEXT_HEIGHT + FORM_BELOW_TEXT);
    loginInfo->password->setVisible(true);
    loginInfo->password->setPrompt("New Password");
    // The bound action runs only while this screen is alive and current, which is why it may
    // capture a plain this.
    loginInfo->addButton("Submit", CurrentScreen::bind(*this, [this] { recover_click(); }), SUBMIT_PADDING);
}

// Falls back on the box in CustomError's shared state when the screen has none of its own. With
// neither, the text is dropped.
void ForgotPassword::showMessage(const std::string& text) {
    auto box = message_ ? message_ : components::CustomError::state().current;
    if (box) box->show(text);
}

// The email is checked first, so one click shows at most one of the two messages.
void ForgotPassword::recover_click() {
    if (!loginInfo) return;
    if (!loginInfo->email->isValid(QuiboInput::EMAIL)) return showMessage(INVALID_NAME);
    if (!loginInfo->password->isValid(QuiboInput::PASSWORD)) return showMessage(INVALID_PASSWORD);
    // Comes after both checks because their early returns do not hide the spinner again.
    if (spinner_) spinner_->show({loginInfo});
    auto self = std::static_pointer_cast<ForgotPassword>(shared_from_this());
    // The callbacks hold the screen weakly, so a pending request does not keep it alive, and a
    // reply that arrives after it is gone does nothing.
    std::weak_ptr<ForgotPassword> w = self;
    // Stays in scope until the method returns, so it spans the request made below.
    architecture::Database::OwnedBy owned(architecture::Database::Owner::screen(self));
    architecture::Database::beginPasswordReset(Value(loginInfo->email->text()), Value(loginInfo->password->text()),
                                               [w](platform::xml::XMLNodePtr reply) {
                                                   if (auto s = w.lock()) s->onReply(reply);
                                               },
                                               [w] {
                                                   // No reply: told as such, the form back.
                                                   if (auto s = w.lock()) s->onReply(nullptr);
                                               });
}

// A refusal stays here with the service's text, so the player can correct the request; any
// other answer leads to the sign-in screen.
void ForgotPassword::onReply(platform::xml::XMLNodePtr reply) {
    // Stays empty only when a reply came and getError found nothing in it; a missing reply and a
    // refusal both become a text to show.
    std::optional<std::string> problem;
    if (!reply) problem = Login::CONNECTION_FAILED;
    else problem = architecture::XMLHelper::getError(reply);
    if (problem) {
        showMessage(*problem);
        if (spinner_) spinner_->hide();
        return;
    }
    if (const auto* login = architecture::ScreenTable::find("Login")) SceneController::transition(*login);
}

} // namespace scenes
