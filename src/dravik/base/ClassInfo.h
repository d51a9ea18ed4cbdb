#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform::display {
class DisplayObject;
}

namespace dravik::base {

// The class descriptor of a screen or widget class: its package and name, its base class, and a
// factory. It gives the unqualified and the qualified ("package::Class") names, the "is this
// class or derived from it" test, and creation by class.
struct ClassInfo {
    std::string package;
    std::string name;
    const ClassInfo* base = nullptr;
    std::function<std::shared_ptr<platform::display::DisplayObject>()> factory;

    // The one form of a qualified class name: the package as a dotted path, "::" and the class
    // name ("dravik.components::SpinnerRing", "scenes::Menu"). A package written with "::"
    // between its parts is dotted as well, so every class follows the same rule.
    std::string qualifiedName() const { return qualify(package, name); }
    static std::string qualify(const std::string& package, const std::string& name) {
        if (package.empty()) return name;
        std::string dotted;
        for (std::size_t i = 0; i < package.size(); ++i) {
            if (package.compare(i, 2, "::") == 0) {
                dotted += '.';
                ++i;
            } else {
                dotted += package[i];
            }
        }
        return dotted + "::" + name;
    }
    // The qualified name of a C++ type name ("platform::display::Quad" ->
    // "platform.display::Quad").
    static std::string qualifyTypeName(const std::string& typeName) {
        auto p = typeName.rfind("::");
        return p == std::string::npos ? typeName : qualify(typeName.substr(0, p), typeName.substr(p + 2));
    }
    // True when this class is `other` or derives from it.
    bool isA(const ClassInfo* other) const {
        for (const ClassInfo* c = this; c; c = c->base)
            if (c == other) return true;
        return false;
    }
    std::shared_ptr<platform::display::DisplayObject> create() const { return factory ? factory() : nullptr; }

    bool isA(const ClassInfo& other) const { return isA(&other); }
    // Whether instances can be made (abstract classes have no factory).
    bool creatable() const { return static_cast<bool>(factory); }

    // "a::b::C" -> "C"
    static std::string unqualified(const std::string& s) {
        auto p = s.rfind("::");
        return p == std::string::npos ? s : s.substr(p + 2);
    }
};

// A class that can name its own descriptor.
class Classed {
public:
    virtual ~Classed() = default;
    virtual const ClassInfo& classInfo() const = 0;
};

// The descriptor of an object's class, or null when its class has none.
template <class T>
const ClassInfo* classOf(const T* object) {
    auto* c = dynamic_cast<const Classed*>(object);
    return c ? &c->classInfo() : nullptr;
}

// The unqualified class name of an object ("" when its class has no descriptor).
template <class T>
std::string classNameOf(const T* object) {
    const ClassInfo* c = classOf(object);
    return c ? c->name : std::string();
}

} // namespace dravik::base

// Declares the descriptor of a class inside its body: ZV_CLASS_DECL()
#define ZV_CLASS_DECL()                                                      \
public:                                                                     \
    static const ::dravik::base::ClassInfo& staticClass();                  \
    const ::dravik::base::ClassInfo& classInfo() const override { return staticClass(); }

// Defines it in the source: ZV_CLASS_DEF(scenes::Menu, "scenes", dravik::scene::GpuScene); the
// package is the dotted path of the class's folder ("dravik.components").
// The base's descriptor is taken from Base::staticClass(); a class whose base has none uses
// ZV_CLASS_DEF_ROOT. Abstract classes use ZV_CLASS_DEF_ABSTRACT (no factory).
#define ZV_CLASS_DEF(Type, Package, Base)                                    \
    const ::dravik::base::ClassInfo& Type::staticClass() {                  \
        static const ::dravik::base::ClassInfo info{                        \
            Package, ::dravik::base::ClassInfo::unqualified(#Type), &Base::staticClass(),                            \
            [] { return std::static_pointer_cast<::platform::display::DisplayObject>(std::make_shared<Type>()); }}; \
        return info;                                                         \
    }

#define ZV_CLASS_DEF_ABSTRACT(Type, Package, Base)                           \
    const ::dravik::base::ClassInfo& Type::staticClass() {                  \
        static const ::dravik::base::ClassInfo info{                        \
            Package, ::dravik::base::ClassInfo::unqualified(#Type), &Base::staticClass(), nullptr}; \
        return info;                                                         \
    }

#define ZV_CLASS_DEF_ROOT(Type, Package)                                     \
    const ::dravik::base::ClassInfo& Type::staticClass() {                  \
        static const ::dravik::base::ClassInfo info{                        \
            Package, ::dravik::base::ClassInfo::unqualified(#Type), nullptr,                                         \
            [] { return std::static_pointer_cast<::platform::display::DisplayObject>(std::make_shared<Type>()); }}; \
        return info;                                                         \
    }
