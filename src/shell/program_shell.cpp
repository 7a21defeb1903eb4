#include "shell/program_shell.h"

#include <utility>

namespace shell {

StarburstCue::StarburstCue(platform::ui::Toolkit& toolkit, std::filesystem::path images)
    : cue_(toolkit, std::move(images)) {}

ProgramShell::ProgramShell(platform::ui::Toolkit& toolkit, std::filesystem::path cueImages)
    : toolkit_(toolkit), cueImages_(std::move(cueImages)) {}

std::unique_ptr<VisualCue> ProgramShell::makeVisualCue() { return std::make_unique<StarburstCue>(toolkit_, cueImages_); }

}  // namespace shell
