/*
 * Checks tabs, settings, the number field, the check mark and the header, each on a test stage.
 * Taps are aimed at coordinates worked out from the layout, and the virtual clock is advanced
 * where a control animates. The settings tests also compare the stored values and the live state,
 * such as the audio volume, because a setting has to keep these in step.
 */
#include "ControlsFixture.h"
#include "architecture/game/Notification.h"
#include "controls/BlueHeader.h"
#include "controls/Check.h"
#include "controls/NumberDongle.h"
#include "controls/Setting.h"
#include "controls/Tabs.h"
#include "dravik/device/Screen.h"
#include "dravik/utilities/Save.h"
#include "platform/input/NativeStage.h"

using namespace controls;
using dravik::device::Screen;
using dravik::utilities::Save;

namespace {

class SmallControls : public controlstest::ControlsFixture {};

TEST_F(SmallControls, TabsSelectRunAndFade) {
    // Each action adds its tab's number, so the list shows which actions ran and in what order.
    std::vector<int> ran;
    auto tabs = Tabs::create(stage(), 300, 150, {"Weekly", [&] { ran.push_back(1); }},
                             {"All Time", [&] { ran.push_back(2); }}, {"Friends", nullptr});
    EXPECT_TRUE(ran.empty()) << "no action at construction";
    EXPECT_EQ(tabs->label(1)->format().color, Tabs::SELECTED);
    EXPECT_EQ(tabs->label(2)->format().color, Tabs::UNSELECTED);
    // The three tabs share the screen width equally. The taps use y 375, the middle of a bar that
    // starts at 300 and is 150 high, and third * 1.5 is the middle of the second tab.
    const double third = Screen::width() / 3.0;
    EXPECT_DOUBLE_EQ(tabs->button(2)->width(), third);

    // The selected tab runs nothing; another tab runs its action and takes the colour.
    tap(Screen::left() + third / 2, 375);
    EXPECT_TRUE(ran.empty());
    tap(Screen::left() + third * 1.5, 375);
    EXPECT_EQ(ran, std::vector<int>{2});
    EXPECT_EQ(tabs->label(2)->format().color, Tabs::SELECTED);
    EXPECT_EQ(tabs->label(1)->format().color, Tabs::UNSELECTED);
    // A tab without an action only changes colour.
    tabs->toggleTo(3);
    EXPECT_EQ(tabs->label(3)->format().color, Tabs::SELECTED);
    EXPECT_EQ(ran, std::vector<int>{2});

    // Tab 3 is selected at this point, so a tap on tab 1 would normally run its action; that
    // nothing runs is due to the disabling alone.
    tabs->enable(1, false);
    EXPECT_DOUBLE_EQ(tabs->label(1)->alpha(), 0.3);
    tap(Screen::left() + third / 2, 375);
    EXPECT_EQ(ran, std::vector<int>{2});
    // The second argument defaults to true. The same tap now runs the action, which adds 1 after
    // the 2.
    tabs->enable(1);
    tap(Screen::left() + third / 2, 375);
    EXPECT_EQ(ran, (std::vector<int>{2, 1}));

    // There is no tab 7; the text goes to the first tab.
    tabs->setText(7, "Weekly!");
    EXPECT_EQ(tabs->label(1)->text(), "Weekly!");
}

TEST_F(SmallControls, TheSelectedTabStillClicks) {
    withAssets();
    auto tabs = Tabs::create(stage(), 300, 150, {"A", nullptr}, {"B", nullptr}, {"C", nullptr});
    // Tab 1 is selected from the start, so this changes nothing, yet the click is heard.
    tabs->toggleTo(1);
    EXPECT_TRUE(dravik::media::Audio::isPlaying("analogue_click"));
}

TEST_F(SmallControls, AFreshInstallStoresBothSettingsOnAndSoundAtItsVolume) {
    // Set to false beforehand, so that the true at the end can come only from loadAll.
    architecture::game::Notification::state().enabled = false;
    auto all = Setting::loadAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->type(), "Notifications");
    EXPECT_EQ(all[1]->type(), "Sound");
    EXPECT_EQ(Save::data("SettingEnabledNotifications"), Save::Value(true));
    EXPECT_EQ(Save::data("SettingEnabledSound"), Save::Value(true));
    EXPECT_DOUBLE_EQ(dravik::media::Audio::volume(), 0.35);
    EXPECT_TRUE(architecture::game::Notification::state().enabled);
}

TEST_F(SmallControls, SoundOffAtStartSilencesEverything) {
    // Stored before loadAll, which must keep a value it finds and write the default only for the
    // one that is absent: sound stays off, notifications are stored as on.
    Save::data("SettingEnabledSound", Save::Value(false));
    Setting::loadAll();
    EXPECT_DOUBLE_EQ(dravik::media::Audio::volume(), 0);
    EXPECT_EQ(Save::data("SettingEnabledSound"), Save::Value(false));
    EXPECT_EQ(Save::data("SettingEnabledNotifications"), Save::Value(true));
}

TEST_F(SmallControls, TheSliderFlipsWhatItShowsAndSavesWhenTheMoveEnds) {
    auto list = platform::display::Sprite::create();
    stage()->addChild(list);
    // Given a parent, loadAll adds one row per setting, notifications first and sound second.
    auto all = Setting::loadAll(list);
    ASSERT_EQ(list->numChildren(), 2);
    auto soundRow = list->getChildAt(1);
    // The test moves the sound row down by one row height itself, so the middle of that row lies
    // at 1.5 row heights.
    soundRow->setY(Setting::ROW_HEIGHT);
    // The slider's pill ends 150 in from the right; the knob stands at its right end.
    const double pillRight = 1080 - Setting::MARGIN;
    const double rowMiddle = Setting::ROW_HEIGHT * 1.5;
    tap(pillRight - 20, rowMiddle);
    // After 0.1 s the slider is still moving and the old value must still be stored; by 0.4 s the
    // new one is saved and the volume has followed.
    advance(0.1);
    EXPECT_EQ(Save::data("SettingEnabledSound"), Save::Value(true)) << "saved when the move ends";
    advance(0.3);
    EXPECT_EQ(Save::data("SettingEnabledSound"), Save::Value(false));
    EXPECT_FALSE(all[1]->enabled());
    EXPECT_DOUBLE_EQ(dravik::media::Audio::volume(), 0);
    // Taps another point of the pill, which has to flip the setting back and restore the volume to
    // 0.35.
    tap(pillRight - 60, rowMiddle);
    advance(0.4);
    EXPECT_EQ(Save::data("SettingEnabledSound"), Save::Value(true));
    EXPECT_DOUBLE_EQ(dravik::media::Audio::volume(), 0.35);
}

TEST_F(SmallControls, NumberFieldReadsZeroWhenEmptyAndTakesDigitsOnly) {
    auto d = std::make_shared<NumberDongle>("Minutes");
    stage()->addChild(d);
    EXPECT_EQ(d->value(), 0);
    EXPECT_EQ(d->field->prompt(), "0");
    d->setValue(7);
    EXPECT_EQ(d->field->text(), "7");
    EXPECT_EQ(d->value(), 7);
    // Zero is kept as an empty field, so the prompt "0" shows in its place and value() still reads
    // 0.
    d->setValue(0);
    EXPECT_EQ(d->field->text(), "");
    d->field->setFocus();
    // The letter is dropped, which leaves 423, and the field holds two digits, so 42 remains. The
    // letter must not use up a place: cutting to two characters first would leave just 4.
    platform::input::NativeStage::get().text("4a23");
    EXPECT_EQ(d->field->text(), "42");
    EXPECT_EQ(d->value(), 42);
    EXPECT_EQ(d->caption->text(), "Minutes");
    EXPECT_DOUBLE_EQ(d->caption->y(), NumberDongle::HEIGHT);
}

TEST_F(SmallControls, CheckAnimatesAndReadsFalseMeanwhile) {
    auto c = Check::create(stage(), 500, 500);
    EXPECT_FALSE(c->enabled());
    EXPECT_DOUBLE_EQ(c->full->scaleX(), 0);
    // The change has two halves: in the first 0.3 s the empty mark shrinks to nothing, then the
    // full one takes its place. enabled() turns true only after both, so a caller that reads it in
    // between still gets false.
    c->setEnabled(true);
    advance(0.3);
    EXPECT_FALSE(c->enabled());
    EXPECT_DOUBLE_EQ(c->empty->scaleX(), 0);
    advance(0.3);
    EXPECT_TRUE(c->enabled());
    // An unchanged value starts nothing.
    c->setEnabled(true);
    // Read without advancing the clock: a second animation would make this false.
    EXPECT_TRUE(c->enabled());
    // A check created as on is on at once, with no animation to wait for.
    auto on = Check::create(nullptr, 0, 0, true);
    EXPECT_TRUE(on->enabled());
}

TEST_F(SmallControls, BlueHeaderBandAndSubtitle) {
    auto h = BlueHeader::create(stage(), "Settings", "Weekly");
    EXPECT_EQ(h->parent(), stage().get());
    // The band is measured in stage coordinates: it starts at the visible top left corner, spans
    // the full width and is 200 high, so the subtitle at 125 lies inside it.
    auto b = h->getBounds(stage().get());
    EXPECT_DOUBLE_EQ(b.x, Screen::left());
    EXPECT_DOUBLE_EQ(b.y, Screen::top());
    EXPECT_DOUBLE_EQ(b.width, Screen::width());
    EXPECT_DOUBLE_EQ(b.height, 200);
    EXPECT_EQ(h->title->text(), "Settings");
    EXPECT_DOUBLE_EQ(h->subtitle->y(), Screen::top() + 125);
    h->subtitle->setText("All Time");
    EXPECT_EQ(h->subtitle->text(), "All Time");
}

} // namespace
