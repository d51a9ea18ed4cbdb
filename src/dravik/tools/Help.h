#pragma once
#include "dravik/base/ClassInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Value.h"
#include <map>
#include <memory>
#include <string>

namespace platform::display {
class DisplayObject;
}

namespace dravik::tools {

// The unqualified class name of an object or class (screens and widgets are known by it), and a
// few small conveniences.
class Help {
public:
    // The class name; the qualified form is the dotted package path, "::" and the name
    // ("scenes::Menu", "dravik.components::SpinnerRing").
    // With `removePackage`, the text after the last "::" (the whole name when it has none).
    // Objects without a class descriptor are named by their C++ type.
    static std::string getClassName(const base::ClassInfo& cls, bool removePackage = true);
    static std::string getClassName(const platform::display::DisplayObject* object, bool removePackage = true);
    static std::string getClassName(const std::shared_ptr<platform::display::DisplayObject>& object,
                                    bool removePackage = true) {
        return getClassName(object.get(), removePackage);
    }
    static std::string getClassName(const base::Classed& object, bool removePackage = true);

    template <class K, class V>
    static size_t getObjectLength(const std::map<K, V>& map) {
        return map.size();
    }
    static double radFromDeg(double degrees) { return degrees * 0.01745329251; }
    static double degFromRad(double radians);
    // One debug line per key: the key, " = ", the value.
    static void traceObject(const std::map<std::string, platform::core::Value>& map);

    // "a::b::C" -> "C".
    static std::string removePackageFrom(const std::string& name);
};

} // namespace dravik::tools
