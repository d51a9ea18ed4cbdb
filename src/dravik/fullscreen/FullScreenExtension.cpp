/*
 * Fits a design area into a screen of other proportions by widening the visible area around it
 * instead of stretching. createEngine() builds the tree once: the engine stage holds a container,
 * which holds the inner stage and the outline. Native sizes arrive through onNativeResize(), and
 * resize() recomputes sizes, offsets and edges in the one shared State that the getters read.
 * Screen edges are measured from the design area's corner, while the container's position and the
 * results of nativeToLocal() are measured from the screen's corner.
 */
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/fullscreen/Stage.h"
#include "platform/display/Quad.h"
#include <cmath>
#include <stdexcept>

namespace dravik::fullscreen {

using namespace platform::display;

namespace {
// Native sizes and the viewport are in pixels, the screen and stage sizes in design units. The
// native size stays 0 until onNativeResize() accepts one.
struct State {
    std::shared_ptr<platform::display::Stage> engineStage;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Sprite> container;
    std::shared_ptr<Sprite> bounds;
    int screenLeft = 0, screenTop = 0, screenRight = 0, screenBottom = 0;
    int screenWidth = 0, screenHeight = 0;
    int nativeWidth = 0, nativeHeight = 0;
    int stageWidth = 0, stageHeight = 0;
    std::string hGravity = "center", vGravity = "center";
    bool autoResize = false, showBounds = false;
    Rectangle viewPort;
};
State& st() {
    static State s;
    return s;
}

bool validH(const std::string& g) { return g == "left" || g == "center" || g == "right"; }
bool validV(const std::string& g) { return g == "top" || g == "center" || g == "bottom"; }

// Writes a number for the error texts without needless zeros: -5 gives "-5" and -2.5 gives "-2.5".
// The bound keeps the cast within the range of long long.
std::string num(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    auto s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

// A 1-unit red outline around the design area. It lies in the in-between container, whose origin
// is the design area's corner (the screen offset), so it is drawn at the container's (0, 0).
void redrawBounds(double w, double h) {
    auto& s = st();
    if (!s.bounds) return;
    // Old lines are removed first, so a repeated call doesn't pile them up, and switching the
    // outline off leaves the sprite empty.
    s.bounds->removeChildren(true);
    if (!s.showBounds) return;
    s.bounds->addChild(Quad::create(w, 1, 0xFF0000))->setPosition(0, 0);
    s.bounds->addChild(Quad::create(w, 1, 0xFF0000))->setPosition(0, h - 1);
    s.bounds->addChild(Quad::create(1, h, 0xFF0000))->setPosition(0, 0);
    s.bounds->addChild(Quad::create(1, h, 0xFF0000))->setPosition(w - 1, 0);
}
} // namespace

// Releases the stages held here and restores the default settings, after which createEngine()
// builds a new engine.
void FullScreenExtension::reset() { st() = State{}; }

std::shared_ptr<platform::display::Stage> FullScreenExtension::createEngine(double width, double height,
                                                                            const std::string& hg,
                                                                            const std::string& vg, bool manualSizing) {
    auto& s = st();
    // A repeated call ignores its arguments, even illegal ones.
    if (s.engineStage) return s.engineStage;
    // All checks come before the first write, so a throw leaves no half-built engine behind.
    if (!validH(hg)) throw std::invalid_argument("Illegal horizontal gravity: '" + hg + "'");
    if (!validV(vg)) throw std::invalid_argument("Illegal vertical gravity: '" + vg + "'");
    if (width <= 0) throw std::invalid_argument("Illegal width: '" + num(width) + "'");
    if (height <= 0) throw std::invalid_argument("Illegal height: '" + num(height) + "'");
    s.engineStage = platform::display::Stage::create(width, height);
    s.viewPort = {0, 0, width, height};
    s.stage = std::make_shared<Stage>(width, height, 0);
    s.autoResize = !manualSizing;
    s.container = Sprite::create();
    s.container->addChild(s.stage);
    s.stageWidth = int(std::ceil(width));
    s.stageHeight = int(std::ceil(height));
    s.hGravity = hg;
    s.vGravity = vg;
    s.engineStage->addChild(s.container);
    s.bounds = Sprite::create();
    // The outline must not catch touches meant for the content below it; it is added after the
    // inner stage so that it draws on top.
    s.bounds->setTouchable(false);
    s.container->addChild(s.bounds);
    // Until the first resize the visible screen equals the design area, without margins.
    s.screenWidth = s.stageWidth;
    s.screenHeight = s.stageHeight;
    s.screenRight = s.stageWidth;
    s.screenBottom = s.stageHeight;
    return s.engineStage;
}

void FullScreenExtension::onNativeResize(int nw, int nh) {
    auto& s = st();
    // With automatic sizing off, the native size isn't recorded either.
    if (!s.engineStage || !s.autoResize) return;
    if (nw <= 0 || nh <= 0) return; // a resize that reports no size keeps the current one
    s.nativeWidth = nw;
    s.nativeHeight = nh;
    // The empty texts keep the current gravities.
    resize(s.stageWidth, s.stageHeight, "", "", nw, nh);
}

// Recomputes the visible screen for a design of W by H on a screen of Sw by Sh. W and H are
// divisors, so both must be above 0.
void FullScreenExtension::resize(double W, double H, const std::string& hg, const std::string& vg, double Sw,
                                 double Sh) {
    auto& s = st();
    bool explicitCall = Sw > 0 || Sh > 0;
    // Without a new screen size the visible screen in design units stands in for it, since its
    // proportions are what count; the viewport then stays as it was.
    if (Sw <= 0) Sw = s.screenWidth;
    if (Sh <= 0) Sh = s.screenHeight;
    double scale = std::min(Sw / W, Sh / H);
    double fw = W * scale, fh = H * scale;
    W = std::ceil(W);
    H = std::ceil(H);
    Sw = std::ceil(Sw);
    Sh = std::ceil(Sh);
    fw = std::ceil(fw);
    fh = std::ceil(fh);
    if (explicitCall) s.viewPort = {0, 0, Sw, Sh};
    // Pixels left over beside the fitted design are turned into design units and added to its
    // size. For 1080 x 1920 on 540 x 1200 the scale is 0.5 and the fitted size 540 x 960, so the
    // width stays 1080 and the height is 240 * 1080 / 540 + 1920 = 2400.
    int screenW = int(std::ceil((Sw - fw) * H / Sh + W));
    int screenH = int(std::ceil((Sh - fh) * W / Sw + H));
    std::string h = hg.empty() ? s.hGravity : hg;
    std::string v = vg.empty() ? s.vGravity : vg;
    int iW = int(W), iH = int(H);
    int ox, oy, left, right, top, bottom;
    // Gravity decides where the spare units go: ox is the design area's offset inside the screen,
    // and left is its negative because edges count from the design's corner. Centred vertically,
    // 2400 - 1920 = 480 spare units give oy = 240, top = -240 and bottom = 2160.
    if (h == "left") { ox = 0; left = 0; right = screenW; }
    else if (h == "center") { ox = (screenW - iW) >> 1; left = -ox; right = iW + ox; }
    else if (h == "right") { ox = screenW - iW; left = -ox; right = iW; }
    else throw std::invalid_argument("Illegal horizontal gravity: '" + h + "'");
    if (v == "top") { oy = 0; top = 0; bottom = screenH; }
    else if (v == "center") { oy = (screenH - iH) >> 1; top = -oy; bottom = iH + oy; }
    else if (v == "bottom") { oy = screenH - iH; top = -oy; bottom = iH; }
    else throw std::invalid_argument("Illegal vertical gravity: '" + v + "'");
    s.screenWidth = screenW;
    s.screenHeight = screenH;
    if (s.engineStage) s.engineStage->setStageSize(screenW, screenH);
    if (s.stage) s.stage->setStageSize(iW, iH);
    // Moving the container shifts the inner stage and the outline together.
    if (s.container) s.container->setPosition(ox, oy);
    s.screenLeft = left;
    s.screenRight = right;
    s.screenTop = top;
    s.screenBottom = bottom;
    s.stageWidth = iW;
    s.stageHeight = iH;
    s.hGravity = h;
    s.vGravity = v;
    // The outline is rebuilt because its lines have the length of the old design size.
    redrawBounds(iW, iH);
}

// Turns native pixels into units of the engine stage: on 540 x 1200 pixels showing 1080 x 2400
// units, (270, 600) becomes (540, 1200). The viewport stands in for a native size not yet known,
// and a divisor of 1 for a size of 0.
Point FullScreenExtension::nativeToLocal(double x, double y) {
    auto& s = st();
    double nw = s.nativeWidth > 0 ? s.nativeWidth : s.viewPort.width;
    double nh = s.nativeHeight > 0 ? s.nativeHeight : s.viewPort.height;
    double lx = x == s.viewPort.x ? 0 : (x - s.viewPort.x) * s.screenWidth / (nw > 0 ? nw : 1);
    double ly = y == s.viewPort.y ? 0 : (y - s.viewPort.y) * s.screenHeight / (nh > 0 ? nh : 1);
    return {lx, ly};
}

Point FullScreenExtension::localToNative(double x, double y) {
    auto& s = st();
    // One factor from the widths serves both axes, because the content isn't stretched; here 540 /
    // 1080 = 0.5.
    double content = s.screenWidth > 0 ? s.viewPort.width / s.screenWidth : 1;
    return {s.viewPort.x + x * content, s.viewPort.y + y * content};
}

// Moves the container only: the reported edges don't change, and the next resize() places it anew,
// dropping the shift.
void FullScreenExtension::pan(double x, double y) {
    auto& s = st();
    if (s.container) s.container->setPosition(s.container->x() + x, s.container->y() + y);
}

bool FullScreenExtension::autoResize() { return st().autoResize; }
void FullScreenExtension::setAutoResize(bool on) { st().autoResize = on; }

void FullScreenExtension::setStageColor(uint32_t color) {
    auto& s = st();
    if (s.engineStage) s.engineStage->setColor(color);
    if (s.stage) s.stage->setColor(color);
}

bool FullScreenExtension::showStageBounds() { return st().showBounds; }
void FullScreenExtension::setShowStageBounds(bool on) {
    auto& s = st();
    if (s.showBounds == on) return;
    // The flag is kept even before the engine exists; a resize() after its creation then draws the
    // outline.
    s.showBounds = on;
    redrawBounds(s.stageWidth, s.stageHeight);
}

// A reference into the shared state, so its text can change with a later resize() or reset().
const std::string& FullScreenExtension::stageHorizontalGravity() { return st().hGravity; }
const std::string& FullScreenExtension::stageVerticalGravity() { return st().vGravity; }
std::shared_ptr<Stage> FullScreenExtension::stage() { return st().stage; }
std::shared_ptr<platform::display::Stage> FullScreenExtension::engineStage() { return st().engineStage; }
std::shared_ptr<Sprite> FullScreenExtension::container() { return st().container; }
std::shared_ptr<Sprite> FullScreenExtension::boundsOutline() { return st().bounds; }
bool FullScreenExtension::created() { return st().engineStage != nullptr; }
int FullScreenExtension::screenLeft() { return st().screenLeft; }
int FullScreenExtension::screenTop() { return st().screenTop; }
int FullScreenExtension::screenRight() { return st().screenRight; }
int FullScreenExtension::screenBottom() { return st().screenBottom; }
int FullScreenExtension::screenWidth() { return st().screenWidth; }
int FullScreenExtension::screenHeight() { return st().screenHeight; }
int FullScreenExtension::nativeWidth() { return st().nativeWidth; }
int FullScreenExtension::nativeHeight() { return st().nativeHeight; }
// The design area starts at 0, so its right edge equals its width.
int FullScreenExtension::stageRight() { return st().stageWidth; }
int FullScreenExtension::stageBottom() { return st().stageHeight; }
int FullScreenExtension::stageWidth() { return st().stageWidth; }
int FullScreenExtension::stageHeight() { return st().stageHeight; }
Rectangle FullScreenExtension::viewPort() { return st().viewPort; }

} // namespace dravik::fullscreen
