// CAppSettings: a settings store over one registry branch,
// <RootKey>\<MainBranch>\<CompanyName>\<AppName>\<section>.
//
// A section may contain backslashes ("Settings\Actions" is the key Actions
// below Settings). Every operation opens and closes its key through the
// registry seam; nothing is cached, so what one part writes every other part
// reads at once.
//
// Errors (CError, number = object-error base + n, source "<program>.<suffix>"):
//   17021 "Invalid AppName value"                   .CAppSettings  empty AppName
//   17022 "Invalid CompanyName value"               .CAppSettings  empty CompanyName
//   17023 "Invalid MainBranch value"                .CAppSettings  empty MainBranch
//   17024 "Invalid root key value"                  .CAppSettings  a root other than
//                                                                  CurrentUser or LocalMachine
//   17025 "Failed saving the application setting"   .CAppSetting   key not created, value not
//                                                                  written, or a number that
//                                                                  does not fit 32 bits
//   17026 "Failed deleting the application setting" .CAppSetting   key or value not deleted
//   17028 "CAppSettings component failure"          .CAppSettings  anything else
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/registry.h"

namespace mw {

// A setting as stored: a text (REG_SZ) or a 32-bit number (REG_DWORD).
class SettingValue {
 public:
  SettingValue() = default;  // the empty text
  SettingValue(std::string text) : value_(std::move(text)) {}
  SettingValue(const char* text) : value_(std::string(text)) {}
  SettingValue(std::int32_t number) : value_(number) {}
  // A Boolean is kept as the text it is stored as: "True" or "False".
  SettingValue(bool flag) : value_(std::string(flag ? "True" : "False")) {}

  bool IsText() const { return std::holds_alternative<std::string>(value_); }
  bool IsNumber() const { return std::holds_alternative<std::int32_t>(value_); }
  // Precondition: IsText() / IsNumber().
  const std::string& Text() const { return std::get<std::string>(value_); }
  std::int32_t Number() const { return std::get<std::int32_t>(value_); }

  bool operator==(const SettingValue&) const = default;

 private:
  std::variant<std::string, std::int32_t> value_;
};

// Conversions for readers. Nullopt ("no value") when the setting does not
// convert, so the caller keeps its default.
//   AsText:    a text as it is, a number as its decimal text.
//   AsBoolean: "True"/"False" in any case (blanks around are ignored); a
//              number is true unless 0.
//   AsNumber:  a number as it is, or a text holding a decimal integer that
//              fits 32 bits ("512", " -3 ").
std::string AsText(const SettingValue& value);
std::optional<bool> AsBoolean(const SettingValue& value);
std::optional<std::int32_t> AsNumber(const SettingValue& value);

class CAppSettings {
 public:
  // The registry must outlive the store.
  explicit CAppSettings(platform::IRegistry& registry) : registry_(registry) {}

  // Validates and stores both names; 17022 for an empty company (checked
  // first), 17021 for an empty application.
  void Init(std::string_view companyName, std::string_view appName);

  platform::RegistryRoot RootKey() const { return rootKey_; }
  void SetRootKey(platform::RegistryRoot root);  // 17024
  const std::string& MainBranch() const { return mainBranch_; }
  void SetMainBranch(std::string_view branch);  // 17023
  const std::string& CompanyName() const { return companyName_; }
  void SetCompanyName(std::string_view name);  // 17022
  const std::string& AppName() const { return appName_; }
  void SetAppName(std::string_view name);  // 17021

  // The stored value, or `defaultValue` when the section's key cannot be
  // opened, the value is missing, or it is neither REG_SZ nor REG_DWORD.
  SettingValue GetSetting(std::string_view section, std::string_view key,
                          const SettingValue& defaultValue = SettingValue()) const;
  // GetSetting followed by the conversion of the same name; the default when
  // nothing is stored or what is stored does not convert.
  std::string GetText(std::string_view section, std::string_view key,
                      std::string_view defaultValue) const;
  bool GetBoolean(std::string_view section, std::string_view key, bool defaultValue) const;
  std::int32_t GetNumber(std::string_view section, std::string_view key,
                         std::int32_t defaultValue) const;

  // Creates the section's key (and every missing key above it) and writes
  // the value: text and Booleans ("True"/"False") as REG_SZ, numbers as
  // REG_DWORD. A floating-point number is rounded to the nearest integer
  // (halves to even); one outside the 32-bit range, or not a number, raises
  // 17025 like a failed write.
  void SaveSetting(std::string_view section, std::string_view key, const SettingValue& value);
  void SaveSetting(std::string_view section, std::string_view key, std::string_view text);
  void SaveSetting(std::string_view section, std::string_view key, const std::string& text);
  void SaveSetting(std::string_view section, std::string_view key, const char* text);
  void SaveSetting(std::string_view section, std::string_view key, bool flag);
  template <std::integral Integer>
  requires(!std::same_as<Integer, bool>) void SaveSetting(std::string_view section,
                                                          std::string_view key, Integer number) {
    using Limits = std::numeric_limits<std::int32_t>;
    const bool fits =
        std::cmp_greater_equal(number, Limits::min()) && std::cmp_less_equal(number, Limits::max());
    SaveNumber(
        section, key,
        fits ? std::optional<std::int32_t>(static_cast<std::int32_t>(number)) : std::nullopt);
  }
  void SaveSetting(std::string_view section, std::string_view key, double number);

  // An empty key deletes the section's key with its values (17026 when it is
  // missing or still has subkeys); any other key deletes only that value
  // (17026 when it is missing).
  void DeleteSetting(std::string_view section, std::string_view key);

 private:
  std::string SectionPath(std::string_view section) const;
  // Nullopt: the number did not fit.
  void SaveNumber(std::string_view section, std::string_view key,
                  std::optional<std::int32_t> number);

  platform::IRegistry& registry_;
  platform::RegistryRoot rootKey_ = platform::RegistryRoot::LocalMachine;
  std::string mainBranch_ = "Software";
  std::string companyName_ = "MyCompany";
  std::string appName_ = "MyApplication";
};

}  // namespace mw
