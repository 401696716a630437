# Run as a script (cmake -P) at build time: writes OUTPUT, a C++ source that
# carries the six patcher runtimes of RUNTIME_DIR as byte strings and
# registers them as resources 101 to 106 of the type "CUSTOM" before main.
# Linux programs have no resource section; this is theirs.
set(languages en nl fr de it es)
set(id 101)
set(strings "")
set(registrations "")
string(REPEAT "." 256 line_of_escapes)  # 64 bytes as \xNN
foreach(language ${languages})
  file(READ "${RUNTIME_DIR}/UpdateWizard_${language}.exe" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  string(REGEX REPLACE "(${line_of_escapes})" "\\1\"\n    \"" escaped "${escaped}")
  string(APPEND strings "// UpdateWizard_${language}.exe, ${size} bytes\n"
         "const char kRuntime${id}[] =\n    \"${escaped}\";\n\n")
  string(APPEND registrations
         "    Register(${id}, kRuntime${id}, ${size});\n")
  math(EXPR id "${id} + 1")
endforeach()
file(WRITE "${OUTPUT}.new"
  "// Generated at build time by cmake/embed_runtimes.cmake from\n"
  "// ${RUNTIME_DIR}.\n"
  "#include <cstddef>\n#include <cstdint>\n#include <string_view>\n\n"
  "#include \"platform/resources.h\"\n\nnamespace {\n\n"
  "${strings}"
  "struct RuntimeRegistration {\n"
  "  static void Register(std::uint16_t id, const char* bytes, std::size_t size) {\n"
  "    mw::platform::RegisterEmbeddedResource(\"CUSTOM\", id, std::string_view(bytes, size));\n"
  "  }\n"
  "  RuntimeRegistration() {\n${registrations}  }\n"
  "} registration;\n\n}  // namespace\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
