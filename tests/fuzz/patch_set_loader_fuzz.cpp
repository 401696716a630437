// Loads any bytes as a patch set file (decoded as the file reader decodes
// them), then saves and reloads what it read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/model/patch_set.h"
#include "core/model/patch_set_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mw::CPatchSet set;
  set.PathFileName = "C:\\Sets\\fuzz.pts";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const mw::PatchSetDecoding decoded = mw::DecodePatchSetFile(bytes);
  if (!decoded.text) return 0;
  const std::string& text = *decoded.text;
  mw::IsPatchSetText(text);
  if (!set.LoadFromText(text)) return 0;

  for (const auto& item : set.Items) {
    if (item->Name.empty() || item->Path.empty() || item->PatchAction < mw::kActionAdd ||
        item->PatchAction > mw::kActionUpdate || item->RegisterServer < 0 ||
        item->RegisterServer > 3 || item->Force < 0 || item->Force > 1) {
      __builtin_trap();  // the loader let through an item its checks refuse
    }
  }
  // What was loaded can always be written again, and reads back.
  const auto saved = set.SaveToText();
  if (!saved) __builtin_trap();
  // Whichever form the file takes, it reads back as the same text.
  if (mw::DecodePatchSetFile(mw::EncodePatchSetFile(*saved)).text != *saved) __builtin_trap();
  mw::CPatchSet reloaded;
  reloaded.PathFileName = set.PathFileName;
  if (!reloaded.LoadFromText(*saved)) __builtin_trap();
  return 0;
}
