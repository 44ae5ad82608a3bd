#pragma once
#include <string>
#include <type_traits>

#include "platform/core/behaviour.hpp"
#include "platform/data/field_traits.hpp"

namespace engine {

// The reflection list of one component class: its fields by name (read from files, copied by
// instantiate, shown in dumps) and the methods that buttons and files may call by name.
template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class T>
  TypeBuilder& Field(const char* name, T C::*member) {
    info_.fields.push_back(MakeField(name, member, false));
    return *this;
  }
  // A field whose value must lie in `bound` (see content_limits.hpp), checked as it is read.
  template <class T>
  TypeBuilder& Field(const char* name, T C::*member, Bound bound) {
    FieldInfo f = MakeField(name, member, false);
    f.read = [member, bound](Component& c, const nlohmann::json& j, LoadContext& ctx,
                             const std::string& path) {
      T& value = static_cast<C&>(c).*member;
      FieldTraits<T>::Read(value, j, ctx, path);
      CheckBound(value, bound, ctx, path);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A sorting layer's name: one of the layers of the scene the object is loaded into.
  TypeBuilder& LayerField(const char* name, std::string C::*member) {
    FieldInfo f = MakeField(name, member, false);
    f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx,
                      const std::string& path) {
      std::string& value = static_cast<C&>(c).*member;
      FieldTraits<std::string>::Read(value, j, ctx, path);
      ctx.CheckSortingLayer(value, path);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // Runtime state: shown in dumps, never read from files and reset in copies.
  template <class T>
  TypeBuilder& State(const char* name, T C::*member) {
    info_.fields.push_back(MakeField(name, member, true));
    return *this;
  }
  // A read-only value computed for dumps.
  template <class F>
  TypeBuilder& Show(const char* name, F getter) {
    FieldInfo f;
    f.name = name;
    f.state = true;
    f.write = [getter](const Component& c) -> nlohmann::json {
      return getter(static_cast<const C&>(c));
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& Method(const char* name, void (C::*fn)()) {
    info_.methods.push_back(
        {name, [fn](Component& c, const nlohmann::json&) { (static_cast<C&>(c).*fn)(); },
         [name = std::string(name)](const nlohmann::json& arg, LoadContext& ctx,
                                    const std::string& path) {
           if (!arg.is_null()) ctx.Fail(path, "no argument (" + name + " takes none)");
         }});
    return *this;
  }
  // The argument is read as a field of its type would be, so that a file's slip is found at
  // load rather than at the press.
  template <class A>
  TypeBuilder& Method(const char* name, void (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    info_.methods.push_back(
        {name,
         [fn](Component& c, const nlohmann::json& arg) {
           Arg value{};
           if (!arg.is_null()) value = arg.get<Arg>();
           (static_cast<C&>(c).*fn)(value);
         },
         [](const nlohmann::json& arg, LoadContext& ctx, const std::string& path) {
           Arg value{};
           if (!arg.is_null()) FieldTraits<Arg>::Read(value, arg, ctx, path);
         }});
    return *this;
  }

  // Fields and methods of a registered base class, listed first.
  template <class Base>
  TypeBuilder& Inherit() {
    const TypeInfo& base = Base::StaticType();
    info_.fields.insert(info_.fields.begin(), base.fields.begin(), base.fields.end());
    info_.methods.insert(info_.methods.begin(), base.methods.begin(), base.methods.end());
    return *this;
  }

  TypeBuilder& Kinds(uint32_t kinds) {
    info_.kinds |= kinds;
    return *this;
  }

 private:
  template <class T>
  static FieldInfo MakeField(const char* name, T C::*member, bool state) {
    FieldInfo f;
    f.name = name;
    f.state = state;
    if (!state) {
      f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx,
                        const std::string& path) {
        FieldTraits<T>::Read(static_cast<C&>(c).*member, j, ctx, path);
      };
      f.copy = [member](Component& dst, const Component& src, const CloneMap& map) {
        FieldTraits<T>::Copy(static_cast<C&>(dst).*member, static_cast<const C&>(src).*member, map);
      };
    }
    f.write = [member](const Component& c) {
      return FieldTraits<T>::Write(static_cast<const C&>(c).*member);
    };
    return f;
  }
  TypeInfo& info_;
};

template <class C>
TypeInfo MakeTypeInfo(const char* name, void (*reflect)(TypeBuilder<C>&)) {
  TypeInfo info;
  info.name = name;
  info.create = [] { return std::make_unique<C>(); };
  if constexpr (std::is_base_of_v<Behaviour, C>) info.kinds |= kBehaviour;
  TypeBuilder<C> builder(info);
  reflect(builder);
  return info;
}

}  // namespace engine

// Defines the reflection list of a component class declared with ENGINE_COMPONENT and
// registers it by name for scene files. Use at namespace scope in the class's .cpp:
//   ENGINE_REGISTER(CharacterManager) { f.Field("timeOfServing", &CharacterManager::timeOfServing);
//   }
#define ENGINE_REGISTER(T)                                                              \
  static void Reflect_##T(::engine::TypeBuilder<T>& f);                                 \
  const ::engine::TypeInfo& T::StaticType() {                                           \
    static const ::engine::TypeInfo info = ::engine::MakeTypeInfo<T>(#T, &Reflect_##T); \
    return info;                                                                        \
  }                                                                                     \
  [[maybe_unused]] static const bool registered_##T =                                   \
      (::engine::TypeRegistry::Add(T::StaticType()), true);                             \
  static void Reflect_##T([[maybe_unused]] ::engine::TypeBuilder<T>& f)
