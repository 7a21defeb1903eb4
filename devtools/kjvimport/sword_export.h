// Finding a SWORD module by its configuration and exporting it as OSIS XML
// with SWORD's own exporter (mod2osis, Debian package libsword-utils). The
// exporter runs without a shell: an argument vector, its output read up to a
// limit, its exit status checked.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vestamar::kjvimport {

// Where Debian's SWORD packages put their modules.
inline constexpr const char* kSystemSwordRoot = "/usr/share/sword";
// A little above four times the size of the KJV's export.
inline constexpr std::size_t kDefaultExportLimit = std::size_t{80} << 20;

struct SwordModule {
  std::filesystem::path root;  // the folder holding "mods.d"
  std::string name;            // the section name of its configuration, e.g. "engKJV2006eb"
};

// The module whose configuration in <root>/mods.d names it `abbreviation`
// (its "Abbreviation=" line, or its section name). Throws ImportError naming
// the folder and the package that ships the module when none does.
SwordModule FindSwordModule(const std::filesystem::path& root, std::string_view abbreviation, std::string_view package);

// Where PATH finds an executable program of that name; nothing when it does
// not (tests and benchmarks skip on that).
std::optional<std::filesystem::path> FindProgram(std::string_view name);

struct ExportOptions {
  std::string program = "mod2osis";  // found through PATH when it has no slash
  std::size_t limit = kDefaultExportLimit;
};

// The OSIS export of the module: the program's standard output. Throws
// ImportError when the program cannot be started, writes more than the
// limit, is killed or exits with a status other than 0 (the message then
// carries the end of what it wrote to standard error).
std::string ExportOsis(const SwordModule& module, const ExportOptions& options = {});

// mod2osis leaves some of the USFM divine-name markers of its source half
// converted: "\nd " or "\+nd*" as text, with the <divineName> tag that
// should pair with them open or closed elsewhere (an open tag inside a
// note, its end tag in a later verse), so the export is not well-formed
// XML. This writes each marker as the element tag it stands for ("\nd " as
// <divineName>, "\+nd*" as </divineName>), which restores the pairs;
// answers how many markers it replaced. An export without them is left as
// it is.
std::size_t RepairDivineNameMarkers(std::string& osis);

}  // namespace vestamar::kjvimport
