#pragma once
#include "dravik/base/Application.h"
#include "dravik/components/DisplayListComponent.h"
#include "dravik/scene/DisplayListScene.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/native/DisplayList.h"
#include "platform/native/Shape.h"
#include "platform/render/Window.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dltest {

// What the screens and widgets of these tests did, in order.
std::vector<std::string>& journal();

// A widget that writes its steps down and shows a coloured box.
class Badge : public dravik::components::DisplayListComponent {
    ZV_CLASS_DECL()
public:
    void init() override;
    void ready() override;
};
class Banner : public dravik::components::DisplayListComponent {
    ZV_CLASS_DECL()
public:
    void init() override;
    void ready() override;
};

// Two screens of a colour each, with a title box, that write their steps down.
class RedScreen : public dravik::scene::DisplayListScene {
    ZV_CLASS_DECL()
public:
    void init() override;
    void ready() override;
    void terminate() override;
};
class BlueScreen : public dravik::scene::DisplayListScene {
    ZV_CLASS_DECL()
public:
    void init() override;
    void ready() override;
    void terminate() override;
};

// A fresh runtime in the display-list mode with a headless window of the design size.
struct DisplayListTest : ::testing::Test {
    void SetUp() override;
    void TearDown() override { platform::core::Reset::all(); }
    void advance(double s) { platform::core::Runtime::get().advance(s); }
    const std::shared_ptr<platform::display::Stage>& native() { return platform::native::DisplayList::get().stage(); }
};

} // namespace dltest
