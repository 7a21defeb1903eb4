// Parses arbitrary bytes as a command string, the text URL events hand in
// from other programs. Parsing must keep its invariants (the verb, when
// there is one, first; every key once), and rendering must be a fixed point:
// the rendered text parses to a set that renders the same text.
#include <cstdint>
#include <string>
#include <string_view>

#include "entry_points.h"
#include "frontend/command_parameters.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(command_string)(const std::uint8_t* data, std::size_t size) {
  if (size > 65536) return 0;
  const std::string_view command(reinterpret_cast<const char*>(data), size);
  const shell::VVestamarParameters parsed(command);
  const auto keys = parsed.keys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].empty() && i != 0) __builtin_trap();
    if (!parsed.hasValue(keys[i])) __builtin_trap();
    if (keys[i].find('|') != std::string::npos) __builtin_trap();
  }
  const std::string rendered = parsed.render();
  const shell::VVestamarParameters again(rendered);
  if (again.render() != rendered) __builtin_trap();
  if (!parsed.empty() && !(again == parsed)) __builtin_trap();
  return 0;
}
