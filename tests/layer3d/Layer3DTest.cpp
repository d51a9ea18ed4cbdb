// The 3D layer: its OpenGL context (made through EGL on Mesa, also without a display), the
// import library's parsers, the start-up that makes the engine once the shared context exists,
// the frame order (engine, then the 3D view, then the native display list), Scene3D, the
// registry's 3D loads, the statistics display, and pictures of a parsed model over the
// framework's sample.
#include "dravik/base/Application.h"
#include "dravik/base/Assets.h"
#include "dravik/base/GpuContextController.h"
#include "dravik/demo/DemoScene.h"
#include "dravik/tools/Hints.h"
#include "dravik/device/System.h"
#include "dravik/scene/Scene3D.h"
#include "dravik/scene/SceneController.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/display/Quad.h"
#include "platform/native/DisplayList.h"
#include "platform/native/GpuContext.h"
#include "platform/native/Loader3D.h"
#include "platform/native/Shape.h"
#include "platform/render/Window.h"
#include "support/TestEnv.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using dravik::base::Application;
using dravik::base::GpuContextController;
using namespace platform::native;
using platform::core::Runtime;

namespace {

// A cube of side `side` centred on the origin, in a blue material.
std::string writeCube(const std::filesystem::path& dir, double side = 300) {
    // Both streams are locals, so their destructors flush and close them as the function returns;
    // a caller can hand the returned path straight to the loader.
    std::ofstream mtl(dir / "cube.mtl");
    mtl << "newmtl blue\nKd 0.1 0.4 0.9\n";
    std::ofstream obj(dir / "cube.obj");
    double h = side / 2;
    obj << "mtllib cube.mtl\nusemtl blue\n";
    // Bits 0, 1 and 2 of i pick the sign of x, y and z. OBJ numbers vertices from 1, so corner i
    // is vertex i + 1 in the face table: i = 5 (binary 101) is (h, -h, h) and is written as vertex
    // 6.
    for (int i = 0; i < 8; ++i)
        obj << "v " << ((i & 1) ? h : -h) << " " << ((i & 2) ? h : -h) << " " << ((i & 4) ? h : -h) << "\n";
    // Faces wound counter-clockwise seen from outside.
    const int f[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5}, {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
    for (auto& q : f) obj << "f " << q[0] << " " << q[1] << " " << q[2] << " " << q[3] << "\n";
    return (dir / "cube.obj").string();
}

// GoogleTest builds a new fixture for each test, so each one has a folder of its own. The reset
// runs on both sides because the settings, the window and the 3D state are shared by the whole
// process.
struct Layer3DTest : ::testing::Test {
    void SetUp() override { platform::core::Reset::all(); }
    void TearDown() override { platform::core::Reset::all(); }
    testsupport::TempDir dir;
};

TEST_F(Layer3DTest, AnOpenGLContextIsMadeWithoutADisplay) {
    auto ctx = GpuContext::create(64, 32);
    ASSERT_TRUE(ctx) << "EGL on Mesa gives an OpenGL context headless";
    EXPECT_EQ(ctx->width(), 64);
    ASSERT_TRUE(ctx->makeCurrent());
    // The picture comes back as one byte each of red, green, blue and alpha per pixel, so the
    // first four bytes must be FF 80 00 and, for alpha 1, FF. The size follows from that: 64 x 32
    // pixels x 4 bytes = 8192.
    ctx->clear(0xFF8000, 1);
    std::vector<uint8_t> px;
    ctx->present(px);
    ASSERT_EQ(px.size(), 64u * 32u * 4u);
    EXPECT_EQ(px[0], 0xFF);
    EXPECT_EQ(px[1], 0x80);
    EXPECT_EQ(px[2], 0x00);
    EXPECT_EQ(px[3], 0xFF);
}

TEST_F(Layer3DTest, TheParsersReadAModelIntoATreeOfNodes) {
    EXPECT_GT(Loader3D::parserCount(), 20u) << "every parser of the library";
    // An extension is accepted with or without its leading dot.
    for (const char* ext : {"obj", ".gltf", "stl", "dae", "ply", "3ds", "fbx"}) EXPECT_TRUE(Loader3D::canRead(ext)) << ext;
    auto tree = Loader3D::load(writeCube(dir.path()));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->triangleCount(), 12u) << "six faces, two triangles each";
    // The material's colour reaches the mesh.
    std::vector<const Object3D*> todo{tree.get()};
    // A depth-first walk with its own stack of raw pointers; `tree` owns the nodes and has to
    // outlive it. The last mesh visited sets the colour, which is enough here because the cube has
    // a single material.
    uint32_t color = 0;
    while (!todo.empty()) {
        auto* n = todo.back();
        todo.pop_back();
        for (auto& m : n->meshes) color = m.color;
        for (auto& c : n->children()) todo.push_back(c.get());
    }
    // Kd 0.1 0.4 0.9 times 255 is 25.5, 102 and 229.5; rounded to 26, 102 and 230 they are 1A, 66
    // and E6.
    EXPECT_EQ(color, 0x1A66E6u);
    EXPECT_FALSE(Loader3D::load((dir.path() / "missing.obj").string()));
    // The stream is a temporary that closes at the end of the statement, so the junk is on disk
    // before it is loaded. The check that follows accepts a null tree as well as a tree without
    // triangles; only invented triangles fail it.
    std::ofstream(dir.path() / "junk.obj") << "this is no model\x01\x02";
    EXPECT_FALSE(Loader3D::load((dir.path() / "junk.obj").string()) &&
                 Loader3D::load((dir.path() / "junk.obj").string())->triangleCount() > 0);
}

// Notes what already exists at the moment ready() is called. The test reads these flags
// afterwards, because a look at the state from outside could not tell whether the engine and the
// view came before or after ready().
struct Entry3D : Application {
    Entry3D() { prepare(); }
    void ready() override {
        engineWhenReady = static_cast<bool>(settings().engineStage);
        viewWhenReady = static_cast<bool>(GpuContextController::state().view);
        ++readies;
    }
    int readies = 0;
    bool engineWhenReady = false, viewWhenReady = false;
};

// Has to run before an application is constructed: Entry3D and Sample3D call prepare() in their
// constructors, so settings made later would miss the start-up.
void boot3D() {
    dravik::device::System::overrideRuntime("LNX 1,0", "Linux 6.1");
    Application::settings().stageWidth = 1080;
    Application::settings().stageHeight = 1920;
    Application::settings().headless = true;
    Application::settings().with3D = true;
    Application::settings().color = 0xFFFFFF;
}

TEST_F(Layer3DTest, TheEngineIsMadeByTheCallbackOnceTheSharedContextExists) {
    boot3D();
    Application::settings().showStats = true;
    Entry3D app;
    // With `with3D` set, the constructor returns without an engine stage. Code that needs the
    // stage has to wait for ready(), which comes while the clock is advanced below.
    EXPECT_FALSE(Application::settings().engineStage) << "the 3D layer starts first";
    ASSERT_TRUE(GpuContextController::state().stats) << "the statistics display is there from the start";
    EXPECT_EQ(GpuContextController::state().stats->parent(), DisplayList::get().stage().get());
    ASSERT_TRUE(GpuContextController::state().callback);
    Runtime::get().advance(0.1);
    ASSERT_TRUE(GpuContextController::state().contextProxy);
    ASSERT_TRUE(GpuContextController::state().view && GpuContextController::state().scene && GpuContextController::state().camera);
    // One context is made for both layers, and the ready count of 1 shows that the callback starts
    // the application once.
    EXPECT_EQ(GpuContextController::state().contextManager->created(), 1);
    ASSERT_TRUE(Application::settings().engineStage) << "the callback made the engine";
    EXPECT_EQ(app.readies, 1);
    EXPECT_TRUE(app.engineWhenReady && app.viewWhenReady);
    // The view and its context take the view port.
    const auto& vp = Application::settings().viewPort;
    EXPECT_DOUBLE_EQ(GpuContextController::state().view->width(), vp.width);
    EXPECT_DOUBLE_EQ(GpuContextController::state().view->height(), vp.height);
    EXPECT_EQ(GpuContextController::state().contextProxy->width(), int(vp.width));
}

TEST_F(Layer3DTest, EachFrameDrawsTheEngineThenTheViewThenTheNativeDisplayList) {
    boot3D();
    Entry3D app;
    Runtime::get().advance(0.1);
    ASSERT_TRUE(Application::settings().engineStage && GpuContextController::state().view);
    auto& win = platform::render::Window::get();
    // The engine: a red band across the middle, and green at the top.
    auto band = platform::display::Quad::create(1080, 400, 0xFF0000);
    // The band covers y 760 to 1160 of the 1920 design units, so it is centred on 960 and lies
    // behind both the cube and the marker.
    band->setY(760);
    Application::settings().engineStage->addChild(band);
    // The 3D view: a blue cube in the middle.
    auto cube = Loader3D::load(writeCube(dir.path()));
    ASSERT_TRUE(cube);
    GpuContextController::state().scene->addChild(cube);
    // The native display list: a yellow square over the cube's centre.
    auto marker = Shape::create();
    marker->graphics().beginFill(0xFFFF00);
    marker->graphics().drawRect(0, 0, 40, 40);
    marker->graphics().endFill();
    // Window pixels per design unit. The sample points below are given in design units from the
    // window's centre and multiplied by this.
    double px = win.width() / 1080.0;
    marker->setPosition(win.width() / 2.0 - 20 * px, win.height() / 2.0 - 20 * px);
    DisplayList::get().stage()->addChild(marker);
    // Read just before the render, so that frames drawn while the clock advanced do not count.
    int before = GpuContextController::state().view->renders();
    win.render(*Application::settings().engineStage);
    EXPECT_EQ(GpuContextController::state().view->renders(), before + 1) << "one render of the view a frame";
    // pixel() carries alpha in its lowest byte; the shift leaves 0xRRGGBB.
    auto at = [&](double x, double y) { return win.pixel(int(x), int(y)) >> 8; };
    // 80 units right of and below the centre is outside the marker, which reaches 20 units, but
    // inside both the cube, whose half side is 150, and the red band, which reaches 200 down. More
    // blue than red there means the view was drawn over the band. Comparing channels leaves room
    // for shading.
    uint32_t cubeFace = at(win.width() / 2.0 + 80 * px, win.height() / 2.0 + 80 * px);
    EXPECT_GT(cubeFace & 0xFF, (cubeFace >> 16) & 0xFF) << std::hex << cubeFace << ": the view over the engine";
    EXPECT_EQ(at(win.width() / 2.0, win.height() / 2.0), 0xFFFF00u) << "the native display list over the view";
    EXPECT_EQ(at(20, win.height() / 2.0), 0xFF0000u) << "the engine shows around the model";
    // Above the band nothing covers the stage, so its own colour from boot3D() shows.
    EXPECT_EQ(at(20, 20), 0xFFFFFFu);
}

// Counts the two hooks apart: init() belongs to creation, ready() to being shown.
struct Spinning : dravik::scene::Scene3D {
    void init() override { ++inits; }
    void ready() override { ++readies; }
    int inits = 0, readies = 0;
};

TEST_F(Layer3DTest, AScene3DIsShownAsTheContentOfThe3DScene) {
    boot3D();
    Entry3D app;
    Runtime::get().advance(0.1);
    auto s = dravik::scene::Scene3D::create<Spinning>();
    EXPECT_EQ(s->inits, 1) << "made, it is initialised at once";
    EXPECT_EQ(s->cue, 0);
    Application::settings().hints = true;
    auto q = platform::display::Quad::create(10, 10);
    Application::settings().engineStage->addChild(q);
    // Puts one hint in the list, so that the empty list after show() proves something.
    dravik::tools::Hints::addObjHint(q);
    GpuContextController::show(s);
    EXPECT_EQ(s->parent(), GpuContextController::state().scene.get());
    EXPECT_EQ(s->readies, 1);
    EXPECT_EQ(s->cue, 1);
    EXPECT_TRUE(dravik::tools::Hints::state().hints.empty()) << "script() clears the hints";
    auto next = dravik::scene::Scene3D::create<Spinning>();
    GpuContextController::show(next);
    // Showing a scene takes the previous one out of the 3D scene. The test's own pointer keeps `s`
    // alive to be asked for its parent.
    EXPECT_FALSE(s->parent());
    EXPECT_EQ(GpuContextController::shown(), next);
    // Its transition is the scene machine's request.
    next->transition(dravik::demo::DemoScene::staticClass());
    // The transition of a 3D scene names a scene of the engine, and SceneController is what makes
    // it current.
    EXPECT_TRUE(dravik::scene::SceneController::state().currentScene);
}

TEST_F(Layer3DTest, TheRegistryLoadsAModelInALaterFrame) {
    writeCube(dir.path());
    // Relative model names are looked up from this folder.
    dravik::base::Assets::state().applicationDirectory = dir.str();
    platform::native::Object3DPtr loaded;
    int missing = 0;
    // The callbacks hold references to locals and run while the clock advances, so those locals
    // have to live until then.
    dravik::base::Assets::load3D("cube.obj", [&](platform::native::Object3DPtr t) { loaded = t; });
    dravik::base::Assets::load3D("none.obj", [&](platform::native::Object3DPtr) { ++missing; });
    EXPECT_FALSE(loaded) << "never inside the call";
    Runtime::get().advance(0.05);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->triangleCount(), 12u);
    // The callback of a file that is not there is not called with null; it is not called at all. A
    // caller that waits for it gets no word of the failure.
    EXPECT_EQ(missing, 0);
}

// A plain TEST without the fixture: every size needs a runtime of its own, so the loop does the
// reset and makes the folder itself.
TEST(Layer3DShots, AParsedModelOverTheFrameworkSample) {
    struct Sample3D : Application {
        Sample3D() { prepare(); }
        void ready() override { start(&dravik::demo::DemoScene::staticClass()); }
    };
    struct Size {
        int w, h;
    };
    for (Size s : {Size{1080, 1920}, Size{1080, 2340}, Size{1536, 2048}}) {
        platform::core::Reset::all();
        testsupport::TempDir dir;
        boot3D();
        Application::settings().showStats = true;
        Application::settings().fullScreenNoStretch = true;
        Application::settings().fullScreen = true;
        auto& win = platform::render::Window::get();
        // Set before the application is made, because its constructor already runs prepare().
        win.setSimulatedScreen(s.w, s.h);
        Sample3D app;
        dravik::base::Assets::state().applicationDirectory = dir.str();
        writeCube(dir.path(), 360);
        platform::native::Object3DPtr model;
        dravik::base::Assets::load3D("cube.obj", [&](platform::native::Object3DPtr t) { model = t; });
        // Long enough for the shared context, the start of the sample and the deferred load, all
        // of which the next line relies on.
        Runtime::get().advance(0.3);
        ASSERT_TRUE(model && GpuContextController::state().scene);
        model->rotationX = 25;
        model->rotationY = 35;
        model->y = -120;
        GpuContextController::state().scene->addChild(model);
        // Gives the added model frames of its own, so that the picture and the statistics include
        // it.
        Runtime::get().advance(0.1);
        std::string name = "layer3d-cube-" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png";
        auto file = dir.path() / name;
        ASSERT_TRUE(win.screenshot(file.string()));
        // Copies the picture out only when the variable names a folder. That folder has to exist,
        // since copy_file throws otherwise; an older picture of the same name is replaced.
        if (const char* keep = std::getenv("ZV_KEEP_SCREENSHOTS"))
            std::filesystem::copy_file(file, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        // The model covers the middle of the sample.
        uint32_t c = win.pixel(win.width() / 2, int(win.height() * 0.45)) >> 8;
        EXPECT_GT(c & 0xFF, (c >> 16) & 0xFF) << std::hex << c;
        EXPECT_NE(GpuContextController::state().stats->text()->text().find("TRIS 12"), std::string::npos);
        dravik::scene::SceneController::reset();
    }
}

} // namespace
