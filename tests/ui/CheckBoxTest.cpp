/*
 * Drives a check box with simulated touches and checks its selected state, its change events, its
 * skins and the place of its label. Touches go through the shared TouchProcessor, so the stage
 * must be set as its root before the first tap.
 */
#include "platform/core/Reset.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/input/TouchProcessor.h"
#include "platform/ui/CheckBox.h"
#include <gtest/gtest.h>

using namespace platform::display;
using platform::input::TouchProcessor;
using platform::ui::CheckBox;

namespace {

TEST(CheckBoxes, TapsToggleAndChangesAreDispatched) {
    platform::core::Reset::all();
    auto stage = Stage::create(200, 200);
    TouchProcessor::get().setRoot(stage);
    auto box = CheckBox::create();
    box->setBoxSize(40, 40);
    box->setUpSkin(Quad::create(1, 1, 0xFFFFFF));
    auto mark = Quad::create(20, 20, 0x000000);
    mark->setPosition(10, 10);
    box->setCheckMark(mark);
    // The box now covers 20 to 60 both ways, so 30,30 and 59,59 hit it and 150,150 misses.
    box->setPosition(20, 20);
    stage->addChild(box);
    int changes = 0;
    box->addEventListener(Event::CHANGE, [&](Event&) { ++changes; });
    EXPECT_FALSE(mark->visible());
    auto& tp = TouchProcessor::get();
    tp.tap(30, 30);
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(mark->visible());
    EXPECT_EQ(changes, 1);
    // Ends outside: no change.
    tp.begin(0, 30, 30);
    tp.end(0, 150, 150);
    EXPECT_TRUE(box->isSelected());
    tp.tap(59, 59);
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(changes, 2);
    box->setSelected(false); // no change, no event
    EXPECT_EQ(changes, 2);
    // A selected skin replaces the up skin while selected.
    auto sel = Quad::create(1, 1, 0x00FF00);
    // The skin is made 1 by 1 and stretched to the box, hence the width of 40 below.
    box->setSelectedSkin(sel);
    box->setSelected(true);
    EXPECT_FALSE(box->upSkin()->visible());
    EXPECT_TRUE(sel->visible());
    EXPECT_DOUBLE_EQ(sel->width(), 40);
    // A disabled box ignores the tap, so it stays selected.
    box->setEnabled(false);
    tp.tap(30, 30);
    EXPECT_TRUE(box->isSelected());
    platform::core::Reset::all();
}

TEST(CheckBoxes, LabelStandsRightOfTheBox) {
    auto box = CheckBox::create();
    box->setBoxSize(25, 25);
    auto label = Quad::create(80, 15);
    box->setLabel(label);
    // The box's 25 plus a gap of 5. The y centres the label on the box: (25 - 15) / 2 = 5.
    EXPECT_DOUBLE_EQ(label->x(), 30);
    EXPECT_DOUBLE_EQ(label->y(), 5);
}

} // namespace
