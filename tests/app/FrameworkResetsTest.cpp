// A reset puts the framework's shell state back to its start: each case changes one field away
// from its default and reads it after the reset.
#include "dravik/base/GpuContextController.h"
#include "dravik/scene/Scene3D.h"
#include "dravik/utilities/SnapWindow.h"
#include "platform/native/Object3D.h"
#include "support/ResetCases.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

using Case = testsupport::ResetCase;
using dravik::base::GpuContextController;
using dravik::utilities::SnapWindow;

std::vector<Case> cases() {
    return {
        {"snap window watch", [] { SnapWindow::enableSnap(); }, [] { return !SnapWindow::enabled(); }},
        {"snap window snapped", [] { SnapWindow::state().snapped = true; }, [] { return !SnapWindow::state().snapped; }},
        {"shown 3D screen",
         [] {
             GpuContextController::state().scene = platform::native::Object3D::create();
             GpuContextController::show(dravik::scene::Scene3D::create<dravik::scene::Scene3D>());
         },
         [] { return !GpuContextController::shown() && !GpuContextController::state().scene; }},
    };
}

TEST(FrameworkResetsTest, EveryShellFieldIsBackAtItsStartAfterAReset) {
    testsupport::expectEachPutBackByAReset(cases());
}

} // namespace
