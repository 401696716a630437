/*
 * Reads and writes an application's settings as registry values under
 * MainBranch\CompanyName\AppName\Section in the chosen root key. It also converts a SettingValue
 * to text, boolean or number. Each public operation runs inside Guard, tagged with this class's
 * name and the component-failure number. Errors are raised through RaiseComponentError with the
 * numbers below. The setters and Init refuse empty names, and SectionPath joins the stored names
 * as they are, so they are set before any reading or writing.
 */
#include "core/common/app_settings.h"

#include <charconv>
#include <cmath>

#include "core/common/error.h"
#include "core/common/strings.h"

namespace mw {

namespace {
constexpr std::string_view kClass = "CAppSettings";
// The save and delete failures carry this shorter class name in their source.
constexpr std::string_view kSaveDeleteClass = "CAppSetting";

constexpr std::uint32_t kErrInvalidAppName = 17021;
constexpr std::uint32_t kErrInvalidCompanyName = 17022;
constexpr std::uint32_t kErrInvalidMainBranch = 17023;
constexpr std::uint32_t kErrInvalidRootKey = 17024;
constexpr std::uint32_t kErrSaveFailed = 17025;
constexpr std::uint32_t kErrDeleteFailed = 17026;
constexpr std::uint32_t kErrComponentFailure = 17028;

// Hands the operation to GuardComponent with this class and kErrComponentFailure. GetSetting
// relies on getting the operation's result back through it.
template <class Operation>
auto Guard(Operation&& operation) {
  return GuardComponent(kClass, kErrComponentFailure, std::forward<Operation>(operation));
}

// Used by SaveSetting and SaveNumber, with the shorter class name the save and delete failures
// carry.
[[noreturn]] void RaiseSaveFailed() {
  RaiseComponentError(kSaveDeleteClass, kErrSaveFailed, "Failed saving the application setting");
}

// Only an empty name is refused; a name of blanks passes.
void RequireName(std::string_view name, std::uint32_t number, std::string_view description) {
  if (name.empty()) RaiseComponentError(kClass, number, description);
}
}  // namespace

std::string AsText(const SettingValue& value) {
  // A number becomes decimal text: -5 gives "-5".
  return value.IsText() ? value.Text() : std::to_string(value.Number());
}

std::optional<bool> AsBoolean(const SettingValue& value) {
  // Any nonzero number is true. Text must be "True" or "False" in any case with blanks trimmed, so
  // the text "1" gives nullopt.
  if (value.IsNumber()) return value.Number() != 0;
  const std::string_view text = TrimBlanks(value.Text());
  if (EqualsNoCase(text, "True")) return true;
  if (EqualsNoCase(text, "False")) return false;
  return std::nullopt;
}

std::optional<std::int32_t> AsNumber(const SettingValue& value) {
  if (value.IsNumber()) return value.Number();
  std::string_view text = TrimBlanks(value.Text());
  // from_chars takes a minus sign but not a plus sign.
  if (text.starts_with('+') && !text.substr(1).starts_with('-')) text.remove_prefix(1);
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole trimmed text must be an int32. "12abc", "" and "3000000000" all give nullopt.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

void CAppSettings::Init(std::string_view companyName, std::string_view appName) {
  Guard([&] {
    RequireName(companyName, kErrInvalidCompanyName, "Invalid CompanyName value");
    RequireName(appName, kErrInvalidAppName, "Invalid AppName value");
    companyName_ = std::string(companyName);
    appName_ = std::string(appName);
  });
}

void CAppSettings::SetRootKey(platform::RegistryRoot root) {
  Guard([&] {
    // Only these two roots are accepted.
    if (root != platform::RegistryRoot::CurrentUser &&
        root != platform::RegistryRoot::LocalMachine) {
      RaiseComponentError(kClass, kErrInvalidRootKey, "Invalid root key value");
    }
    rootKey_ = root;
  });
}

void CAppSettings::SetMainBranch(std::string_view branch) {
  Guard([&] {
    RequireName(branch, kErrInvalidMainBranch, "Invalid MainBranch value");
    mainBranch_ = std::string(branch);
  });
}

void CAppSettings::SetCompanyName(std::string_view name) {
  Guard([&] {
    RequireName(name, kErrInvalidCompanyName, "Invalid CompanyName value");
    companyName_ = std::string(name);
  });
}

void CAppSettings::SetAppName(std::string_view name) {
  Guard([&] {
    RequireName(name, kErrInvalidAppName, "Invalid AppName value");
    appName_ = std::string(name);
  });
}

std::string CAppSettings::SectionPath(std::string_view section) const {
  // With example names the path is "Software\Co\App\Options".
  return mainBranch_ + '\\' + companyName_ + '\\' + appName_ + '\\' + std::string(section);
}

SettingValue CAppSettings::GetSetting(std::string_view section, std::string_view key,
                                      const SettingValue& defaultValue) const {
  return Guard([&]() -> SettingValue {
    const auto stored = registry_.QueryValue(rootKey_, SectionPath(section), key);
    // A missing value gives the default, and so does a value of any type other than string or
    // DWORD.
    if (!stored) return defaultValue;
    switch (stored->type) {
      case platform::RegistryValue::Type::String:
        return SettingValue(stored->text);
      case platform::RegistryValue::Type::Dword:
        // The DWORD is read as signed: 0xFFFFFFFF gives -1, matching how SaveSetting stores
        // negative numbers.
        return SettingValue(static_cast<std::int32_t>(stored->number));
      case platform::RegistryValue::Type::Other:
        break;
    }
    return defaultValue;
  });
}

std::string CAppSettings::GetText(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
  // A stored DWORD comes back as its decimal text.
  return AsText(GetSetting(section, key, SettingValue(std::string(defaultValue))));
}

bool CAppSettings::GetBoolean(std::string_view section, std::string_view key,
                              bool defaultValue) const {
  // The default is also used when the stored text is neither True nor False.
  return AsBoolean(GetSetting(section, key, SettingValue(defaultValue))).value_or(defaultValue);
}

std::int32_t CAppSettings::GetNumber(std::string_view section, std::string_view key,
                                     std::int32_t defaultValue) const {
  // Stored text such as "42" is parsed; text that does not parse gives the default.
  return AsNumber(GetSetting(section, key, SettingValue(defaultValue))).value_or(defaultValue);
}

void CAppSettings::SaveSetting(std::string_view section, std::string_view key,
                               const SettingValue& value) {
  Guard([&] {
    const std::string path = SectionPath(section);
    // Text is written with SetString and numbers with SetDword. A negative number is stored as its
    // 32-bit two's complement, so -1 is stored as 0xFFFFFFFF.
    const bool saved =
        value.IsText()
            ? registry_.SetString(rootKey_, path, key, value.Text())
            : registry_.SetDword(rootKey_, path, key, static_cast<std::uint32_t>(value.Number()));
    if (!saved) RaiseSaveFailed();
  });
}

void CAppSettings::SaveSetting(std::string_view section, std::string_view key,
                               std::string_view text) {
  // These overloads make strings and literals save as text. Without the const char* overload, a
  // literal would pick the bool overload, because pointer-to-bool is a standard conversion and
  // beats conversion to a string type.
  SaveSetting(section, key, SettingValue(std::string(text)));
}

void CAppSettings::SaveSetting(std::string_view section, std::string_view key,
                               const std::string& text) {
  SaveSetting(section, key, SettingValue(text));
}

void CAppSettings::SaveSetting(std::string_view section, std::string_view key, const char* text) {
  SaveSetting(section, key, SettingValue(text));
}

void CAppSettings::SaveSetting(std::string_view section, std::string_view key, bool flag) {
  SaveSetting(section, key, SettingValue(flag));
}

void CAppSettings::SaveSetting(std::string_view section, std::string_view key, double number) {
  // In the default rounding mode nearbyint takes halves to the even
  // neighbour (2.5 -> 2, 3.5 -> 4), the usual rule for numbers that become
  // 32-bit integers in this suite.
  const double rounded = std::nearbyint(number);
  // A result outside the int32 range, or NaN or infinity (1e10, for example), leaves no number, so
  // SaveNumber raises the save failure.
  const bool fits = std::isfinite(rounded) && rounded >= -2147483648.0 && rounded <= 2147483647.0;
  SaveNumber(section, key,
             fits ? std::optional<std::int32_t>(static_cast<std::int32_t>(rounded)) : std::nullopt);
}

void CAppSettings::SaveNumber(std::string_view section, std::string_view key,
                              std::optional<std::int32_t> number) {
  // This raise happens before any Guard is entered; only the SaveSetting call that follows runs
  // guarded.
  if (!number) RaiseSaveFailed();
  SaveSetting(section, key, SettingValue(*number));
}

void CAppSettings::DeleteSetting(std::string_view section, std::string_view key) {
  Guard([&] {
    const std::string path = SectionPath(section);
    // An empty key deletes the whole section's key; otherwise only the named value is deleted.
    const bool deleted = key.empty() ? registry_.DeleteKey(rootKey_, path)
                                     : registry_.DeleteValue(rootKey_, path, key);
    if (!deleted) {
      RaiseComponentError(kSaveDeleteClass, kErrDeleteFailed,
                          "Failed deleting the application setting");
    }
  });
}

}  // namespace mw
