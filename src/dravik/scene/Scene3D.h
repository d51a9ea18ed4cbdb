#pragma once
#include "dravik/base/ClassInfo.h"
#include "platform/native/Object3D.h"
#include <cstdint>
#include <memory>

namespace dravik::scene {

// A minimal screen base for 3D scene trees: a node of the 3D layer's scene tree. It is shown by
// GpuContextController::show, which makes it the content of the 3D view's scene (the scene
// machine places screens only in its 2D container).
class Scene3D : public platform::native::Object3D {
public:
    // Makes a screen of class T and runs its init() at once (as its constructor would).
    template <class T, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto s = std::make_shared<T>(std::forward<Args>(args)...);
        s->init();
        return s;
    }

    int32_t cue = 0;

    virtual void init() {}
    virtual void ready() {}
    // Removes every debug hint and counts the call.
    virtual void script();
    // The same request as SceneController::transition.
    void transition(const base::ClassInfo& to, int type = 0, double timeScale = 1, bool removeOnComplete = true);
};

} // namespace dravik::scene
