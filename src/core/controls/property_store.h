// The host's property store: where a control's properties are kept between
// sessions, by their stored names.
//
// The host implements IPropertyStore; a control reads every stored property
// when it is loaded and writes every one when it is saved. A value equal to
// its default is left out of the store, and a missing value reads as the
// default (ReadProperty / WriteProperty below do both).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace mw::controls {

// A font as the controls keep it: face, size in points and style.
struct FontSpec {
  std::string name = "MS Sans Serif";
  double points = 8.25;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Numbers (colours, sizes, enumerations), Booleans, texts and fonts.
using PropertyValue = std::variant<std::int32_t, bool, std::string, FontSpec>;

class IPropertyStore {
 public:
  virtual ~IPropertyStore() = default;
  // The stored value, or nullopt when the store has none under this name.
  virtual std::optional<PropertyValue> Read(const std::string& name) = 0;
  // Stores a value, replacing any earlier one of that name.
  virtual void Write(const std::string& name, const PropertyValue& value) = 0;
  // Forgets a value, so that it reads as missing.
  virtual void Remove(const std::string& name) = 0;
};

// The stored value when it has the default's type, else the default.
template <class T>
T ReadProperty(IPropertyStore& store, const std::string& name, const T& defaultValue) {
  const std::optional<PropertyValue> stored = store.Read(name);
  if (stored) {
    if (const T* value = std::get_if<T>(&*stored)) return *value;
  }
  return defaultValue;
}

// Stores the value, or removes it when it equals the default.
template <class T>
void WriteProperty(IPropertyStore& store, const std::string& name, const T& value,
                   const T& defaultValue) {
  if (value == defaultValue) {
    store.Remove(name);
  } else {
    store.Write(name, PropertyValue(value));
  }
}

}  // namespace mw::controls
