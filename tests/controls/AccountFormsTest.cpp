/*
 * Checks two forms that live as components on the Login scene: the transfer dialog and the sign-in
 * form. The fixture registers both before it opens the scene, then takes them from it. Tests act
 * through taps in stage coordinates and advance the clock past the opening and closing animations,
 * since the dialog ignores touches while it comes in. Others read positions, texture pixels and
 * validation results directly.
 */
#include "ControlsFixture.h"
#include "components/LoginInfo.h"
#include "components/TransferDialog.h"
#include "dravik/base/Assets.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/GpuScene.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "platform/input/NativeStage.h"

using namespace components;
using namespace controlstest;
using controls::QuiboInput;
using dravik::device::Screen;
using dravik::scene::GpuScene;

namespace {

class AccountForms : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // Both components have to be registered for Login before the scene is created, so that the
        // lookups below find them.
        GpuScene::addComponent(TransferDialog::staticClass(), dravik::base::ClassList{&Login::staticClass()});
        GpuScene::addComponent(LoginInfo::staticClass(), dravik::base::ClassList{&Login::staticClass()});
        login = go<Login>();
        dialog = login->getComponent<TransferDialog>();
        form = login->getComponent<LoginInfo>();
        ASSERT_TRUE(dialog && form);
    }
    // Measures the object in the given space at the moment of the call, so it follows a form that
    // has been moved. Callers pass the stage, whose coordinates the tap uses.
    static void centreTap(const platform::display::DisplayObjectPtr& o, const platform::display::DisplayObject* space) {
        auto b = o->getBounds(space);
        tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    std::shared_ptr<Login> login;
    std::shared_ptr<TransferDialog> dialog;
    std::shared_ptr<LoginInfo> form;
};

// "Submit" and a tap beside the form both close it; only "Submit" counts as submitted.
TEST_F(AccountForms, TheTransferFormTellsSubmitFromATapBesideIt) {
    // Both cases run on the same dialog, so the second also shows that it can be opened again
    // after closing.
    struct Case {
        bool viaSubmit;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        // Collects each call instead of keeping a flag, so a callback that ran twice would show up
        // as two entries.
        std::vector<bool> calls;
        dialog->show([&](bool submitted) { calls.push_back(submitted); });
        EXPECT_FALSE(dialog->touchable());
        EXPECT_EQ(dialog->modal()->backdrops().size(), 1u);
        advance(0.8);
        EXPECT_TRUE(dialog->touchable());
        EXPECT_NEAR(dialog->dialog->y(), dialog->centerY(), 0.5);
        dialog->usernameField->setText("zorpfan");
        dialog->codeField->setText("K3Y-42");
        // A tap on the form's white area does nothing.
        tap(540, Screen::top() + dialog->centerY() + 250);
        // Gives a wrongly started close the time to finish and report before the list of calls is
        // checked.
        advance(0.8);
        EXPECT_TRUE(calls.empty());
        if (c.viaSubmit) centreTap(dialog->submit, stage().get());
        else tap(540, Screen::top() + 30);
        // Submitted twice in a row still closes once.
        if (c.viaSubmit) centreTap(dialog->submit, stage().get());
        advance(1.2);
        // Exactly one entry is expected: true for the submit case, despite its two taps, and false
        // for the tap beside the form.
        EXPECT_EQ(calls, std::vector<bool>{c.viaSubmit});
        EXPECT_FALSE(dialog->visible());
        EXPECT_TRUE(dialog->modal()->backdrops().empty());
        // The texts stay for the next showing.
        EXPECT_EQ(dialog->username(), "zorpfan");
        EXPECT_EQ(dialog->code(), "K3Y-42");
    }
}

TEST_F(AccountForms, TheTransferFormPlaysNoSound) {
    withAssets();
    // No callback is given, so closing here also covers having nobody to notify.
    dialog->show(nullptr);
    advance(0.8);
    dialog->hide();
    advance(1.2);
    EXPECT_FALSE(played("notifyDown"));
    EXPECT_FALSE(played("notifyUp"));
}

TEST_F(AccountForms, TheTransferFormsParts) {
    EXPECT_EQ(dialog->title->text(), "Transfer Profile");
    EXPECT_EQ(dialog->usernameField->prompt(), "username");
    EXPECT_EQ(dialog->codeField->prompt(), "transfer code");
    EXPECT_DOUBLE_EQ(dialog->usernameField->width(), 800);
    EXPECT_DOUBLE_EQ(dialog->usernameField->x(), 100);
    EXPECT_DOUBLE_EQ(dialog->usernameField->y(), 350);
    EXPECT_DOUBLE_EQ(dialog->codeField->y(), 550);
    EXPECT_EQ(dialog->usernameField->maxChars(), 30);
    EXPECT_DOUBLE_EQ(dialog->submit->x(), 500);
    EXPECT_DOUBLE_EQ(dialog->submit->y(), 900);
}

// The transfer form stands on the same kind of panel as the message box: rounded corners (the
// corner itself is clear) and the blue border along its edges.
TEST_F(AccountForms, TheTransferFormIsARoundedPanelLikeTheMessageBox) {
    auto panel = std::dynamic_pointer_cast<platform::display::Image>(dialog->dialog->getChildAt(0));
    ASSERT_TRUE(panel && panel->texture());
    const auto& tex = *panel->texture();
    const int w = int(tex.width()), h = int(tex.height());
    // Pixels hold red, green, blue and then alpha in the lowest byte. Masking with 0xFF leaves the
    // alpha, and 0 means clear.
    EXPECT_EQ(tex.pixelAt(1, 1) & 0xFF, 0u) << "a square corner";
    EXPECT_EQ(tex.pixelAt(w - 2, h - 2) & 0xFF, 0u) << "a square corner";
    EXPECT_EQ(tex.pixelAt(w / 2, h / 2), 0xFFFFFFFFu);
    // Three pixels below the top edge lies inside the border. The shift drops the alpha:
    // 0x049FD9FF would become 0x049FD9.
    EXPECT_EQ(tex.pixelAt(w / 2, 3) >> 8, 0x049FD9u);
}

TEST_F(AccountForms, TheSignInFormStacksItsInputsAndButtons) {
    EXPECT_DOUBLE_EQ(form->email->y(), 0);
    EXPECT_DOUBLE_EQ(form->email->x(), 540);
    // The password starts one slot of 175 below the email. It keeps that slot although it is
    // hidden.
    EXPECT_DOUBLE_EQ(form->password->y(), 50 + 75 + 50);
    EXPECT_FALSE(form->password->visible());
    EXPECT_TRUE(form->password->displayAsPassword());
    int logins = 0;
    auto logIn = form->addButton("Log In", [&] { ++logins; });
    // Buttons stand at the next free slot plus their offset and do not use it up. With the
    // password at 175, "Log In" goes to 350 and this one to 350 - 88 = 262.
    auto up = form->addButton("Forgot?", nullptr, -88);
    EXPECT_DOUBLE_EQ(logIn->y(), form->password->y() + 175);
    EXPECT_DOUBLE_EQ(up->y(), logIn->y() - 88);
    EXPECT_EQ(form->getButton("Log In"), logIn);
    EXPECT_EQ(form->getButton("Sign Up"), nullptr);
    EXPECT_EQ(logIn->bg->texture(), dravik::base::Assets::getTexture("halvexBluePillButton"));
    // It runs on every tap.
    form->setY(600);
    for (int i = 0; i < 2; ++i) {
        centreTap(logIn, stage().get());
        advance(0.3);
    }
    EXPECT_EQ(logins, 2);

    // The field takes the slot at 350, the same height as "Log In", because the two buttons did
    // not move the stack on.
    auto extra = QuiboInput::create(nullptr, 0, "email");
    form->addField(extra, std::string(QuiboInput::ANSWER));
    EXPECT_DOUBLE_EQ(extra->y(), form->password->y() + 175);
    // Email, password and the new field; buttons are not counted among the fields.
    EXPECT_EQ(form->fields.size(), 3u);
}

TEST_F(AccountForms, BlanksAreLeftOutOfTheUserNameAndValidationStopsAtTheFirstFailure) {
    form->setY(600);
    // The text below is typed through the native stage, so the field needs the focus first to
    // receive it. The space and the tab are dropped on the way in.
    form->email->setFocus();
    platform::input::NativeStage::get().text("zorp fan\t1");
    EXPECT_EQ(form->email->text(), "zorpfan1");
    // Four characters are too short for a password and five are enough. The user name is already
    // acceptable at this point, so the password alone decides.
    form->password->setText("abcd");
    EXPECT_FALSE(form->isValid());
    form->password->setText("abcde");
    EXPECT_TRUE(form->isValid());
    // The password stays valid, so this failure comes from the three-character user name.
    form->email->setText("abc");
    EXPECT_FALSE(form->isValid());
}

} // namespace
