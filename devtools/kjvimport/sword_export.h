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
#include <vector>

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

// Runs the program command[0] (found through PATH when it has no slash) with
// those arguments, without a shell, standard input from /dev/null and, when
// `swordRoot` is not empty, SWORD_PATH set to it; answers its standard
// output. Throws ImportError as ExportOsis does; `missingHint` follows the
// message when the program cannot be started.
std::string RunForOutput(const std::vector<std::string>& command, const std::filesystem::path& swordRoot,
                         std::size_t limit, std::string_view missingHint = {});

// mod2osis leaves some of the USFM divine-name markers of its source half
// converted: "\nd " or "\+nd*" as text, with the <divineName> tag that
// should pair with them open or closed elsewhere (an open tag inside a
// note, its end tag in a later verse), so the export is not well-formed
// XML. This writes each marker as the element tag it stands for ("\nd " as
// <divineName>, "\+nd*" as </divineName>), which restores the pairs;
// answers how many markers it replaced. An export without them is left as
// it is.
std::size_t RepairDivineNameMarkers(std::string& osis);

// mod2osis writes every verse as an element, even where the module's own
// markup (a <list>, a <q>, a paragraph) opens in one verse and closes in a
// later one, so such an export (the WEB's) is not well-formed XML. This
// writes each verse element as the pair of milestones OSIS has for that
// case: <verse osisID="X" ...> as <verse sID="X" osisID="X"/> and its
// </verse> as <verse eID="X"/>; the rest of the markup then nests. Answers
// how many verses it rewrote; a verse tag without an osisID, and an end tag
// with no verse open, are left as they are for the reader to refuse.
std::size_t VerseElementsToMilestones(std::string& osis);

}  // namespace vestamar::kjvimport
