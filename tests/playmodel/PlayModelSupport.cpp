#include "PlayModelSupport.h"

ZV_CLASS_DEF(playmodel::Menu, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(playmodel::PregameSplash, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(playmodel::Challenges, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(playmodel::Store, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(playmodel::Settings, "scenes", dravik::scene::GpuScene)
