/*
 * Finds printable class names, from the class descriptor when an object has one and from the C++
 * runtime type otherwise. The getClassName overloads share removePackageFrom for the short form.
 */
#include "dravik/tools/Help.h"
#include "platform/display/DisplayObject.h"
#include <cmath>
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace dravik::tools {

std::string Help::removePackageFrom(const std::string& name) {
    auto p = name.rfind("::");
    return p == std::string::npos ? name : name.substr(p + 2);
}

std::string Help::getClassName(const base::ClassInfo& cls, bool removePackage) {
    std::string q = cls.qualifiedName();
    return removePackage ? removePackageFrom(q) : q;
}

std::string Help::getClassName(const base::Classed& object, bool removePackage) {
    return getClassName(object.classInfo(), removePackage);
}

std::string Help::getClassName(const platform::display::DisplayObject* object, bool removePackage) {
    if (!object) return "";
    // Tests the object's real type, since DisplayObject itself need not carry a descriptor.
    if (auto* c = dynamic_cast<const base::Classed*>(object)) return getClassName(*c, removePackage);
    int status = 0;
    const char* mangled = typeid(*object).name();
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // If demangling fails, the raw type name is used instead.
    std::string q = base::ClassInfo::qualifyTypeName((status == 0 && d) ? d : mangled);
    // __cxa_demangle allocates its result with malloc, so it is freed here; a null result is
    // harmless.
    std::free(d);
    return removePackage ? removePackageFrom(q) : q;
}

double Help::degFromRad(double radians) { return radians * 180.0 / M_PI; }

void Help::traceObject(const std::map<std::string, platform::core::Value>& map) {
    for (auto& [k, v] : map) platform::core::Log::debugLine(k + " = " + v.toParam());
}

} // namespace dravik::tools
