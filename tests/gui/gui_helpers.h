// The GUI tests' second processes and what they share.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace vestamar::gui {

inline constexpr const char* kApplicationId = "com.vestamar.GuiTest";

// "clipboard <type>...": prints each type's bytes on the CLIPBOARD as hex,
// one line per type ("-" when absent). "open <url>": runs an application
// with kApplicationId that hands the URL to the instance already running.
// "windows <pid>": prints the roles of each showing top-level window of that
// process and of its children, a window a line ("none" when none shows).
// "find <pid> <accessible id>": prints the role of that process's node with
// the id, found through AT-SPI ("-" when none); "name <pid> <id>" its
// accessible name (a menu item's title). "application <pid>": prints
// "found" when that process is an AT-SPI application. "selected <pid>
// <accessible id>": prints the text of each selected cell of that node, one
// a line ("none" when nothing is selected). Within the top-level window
// titled <title> (windows of one kind share their ids): "state <pid> <title>
// <id>" prints "enabled" or "disabled"; "click <pid> <title> <id>" runs the
// node's click action (else clicks its middle); "click-popup <pid> <id>"
// clicks an item of the menu that pops up; "enter <pid> <title> <id> <text>"
// types the text
// into a field and presses Return; "selected-in <pid> <title> <id>" is
// "selected" there; "cells-in <pid> <title> <id>" prints a table's cells, a
// row a line, its cells separated by tabs (a cell of a picture and a text
// gives the text); "cell-box <pid> <title> <id> <row>" prints where a
// table row's first cell lies on the screen ("x,y wxh"); "type <text>
// [<key>...]" types where the keyboard is, then presses the keys; "text-in
// <pid> <title> <id>" prints the node's text; "attribute-in <pid> <title>
// <id> <name>" one of its default text attributes ("justification").
// "text <pid> <accessible id> <step>": reads the node's
// text interface at its caret, then moves the caret on by step and waits for
// the event that tells of it (gui_helpers.cpp has the lines printed). "walk
// <pid> <accessible id>": visits every node below it (hidden ones too) as a
// screen reader exploring it does, and prints how many.
// "mouse <step>...": the pointer moves to each "x,y"
// (screen) and does each event ("b1p", "b1r", "b1c", "b1d") where it is;
// "C+" and "C-" hold Control and let it go, "S+" and "S-" Shift.
// "word-at <pid> <title> <id> <word>" prints the middle of the first such
// word the node shows, on the screen ("x,y"), "-" when it shows none.
// "checked <pid> <title> <id>" prints "checked" or "unchecked";
// "value-in <pid> <title> <id>" prints the node's value and whether it shows
// ("0.5 showing", "0 hidden").
// "text-box <pid> <id>" prints where the node lies in its window and its
// font ("x,y wxh size weight"); "active <pid> <title>" prints "active" or
// "inactive" for that window, "frame <pid> <title>" where it lies on the
// screen ("x,y wxh"). "extents <pid> [<title>] <accessible id>"
// prints where that node (within that window) lies on the screen and its
// states ("x,y wxh showing active");
// Of the page a window (by accessible id) shows: "page-text <pid> <id>"
// prints its text, "page-box <pid> <id>" where its first block lies
// ("x,y wxh"), "page-image <pid> <id>" where its first picture lies and its
// name ("x,y wxh name"), "click-link <pid> <id>" follows its first link,
// "page-link <pid> <id>" says where that link lies ("x,y wxh").
// "set-text <pid> <title> <id> <text>" gives a text field the keyboard and
// its text, with no key after it.
// "keys <pid> <title> <id> <key>..." gives the node the keyboard and presses
// each key (an X key name, "C-" before it with Control held); "focused <pid>
// <title> <id>" prints "focused" or "unfocused".
int RunHelper(int argc, char** argv);

// Runs gui_helper with the arguments while serving the main loop; answers its standard output, or nothing when it
// failed.
bool RunHelperProcess(const std::vector<std::string>& arguments, std::string& output);
// What the helper prints for one request, without the final newline;
// "<helper failed>" when it failed.
std::string AskHelper(const std::vector<std::string>& request);

// The folder for screenshots kept for review: VESTAMAR_GUI_ARTIFACTS, made
// when missing.
std::filesystem::path Artifacts();
// The widget under `widget` (itself included) whose accessible id is `id`;
// null when none.
GtkWidget* FindById(GtkWidget* widget, const char* id);
// Saves the whole top-level window of `widget` as a PNG.
void SaveWindow(GtkWidget* widget, const std::filesystem::path& path);

// Brings this process's last user time up to the X server's present time.
// Without a window manager GDK focuses a window it presents with the time of
// this process's last input event, and the server ignores a focus change
// older than the last one: after a test whose program (another client) took
// the focus, the next test's windows would ask in vain.
void CatchUpUserTime();

// The web processes among the descendants of `ancestor` (the sandbox puts
// bubblewrap between), from /proc.
std::vector<pid_t> WebProcessesOf(pid_t ancestor);

}  // namespace vestamar::gui
