# vestamar_floor_violations(<root> <floors> <internal> <support top> <out var>
#                           [<sub-floors> [<upward uses>]])
#
# Lists every place under <root> that breaks the floors of the engine:
# - a file in src/<A>/ that includes "<B>/..." (or <B/...>) where B is another
#   area not on a lower floor than A;
# - a file that includes a header (or a header folder) of <internal> that
#   belongs to another area;
# - a CMakeLists.txt in src/<A>/ that names vestamar_<B> for such a B;
# - a file in tests/support/ that includes an area above <support top>;
# - a folder in src/ that has no floor;
# - a toolkit header (gtk/, gdk/, atk/, webkit2/, webkit/) included anywhere
#   but in a .cpp file of the toolkit backends or of the web extension;
# - a CMakeLists.txt in src/ other than the program's that names the GTK
#   backend library;
# - a file in src/webext/ (the web-process extension, outside the floors) that
#   includes or links any area but platform.
# - inside an area with sub-floors, a file in src/<A>/<F>/ that includes
#   "<A>/<G>/..." where G is another folder of A not on a lower sub-floor than
#   F, unless <upward uses> lists "<A>/<F>/<file>><G>";
# - a folder of an area with sub-floors that has no sub-floor.
# <floors> is a list of "area:floor"; <internal> a list of include paths whose
# first component is the owning area; <sub-floors> a list of
# "area/folder:sub-floor". Each result is one line of reason.
function(vestamar_floor_violations root floors internal support_top out)
  set(sub_floors "${ARGV5}")
  set(upward_uses "${ARGV6}")
  # Toolkit headers stay in the .cpp files of these folders, so that no header
  # drags them into the compiles of the engine or the front end.
  set(toolkit_includes "^(gtk|gdk|atk|webkit2|webkit)/")
  set(toolkit_sources "^src/(platform/ui/gtk|platform/view/gtk|platform/web|webext)/.*\\.cpp$")
  set(toolkit_rule "only .cpp files of platform/ui/gtk, platform/view/gtk, platform/web and webext include toolkit headers")
  # The GTK backend is linked by the program (and the GUI tests) alone.
  set(gtk_library vestamar_ui_gtk)
  set(gtk_linkers platform app)

  set(violations "")
  set(areas "")
  foreach(entry IN LISTS floors)
    if(NOT entry MATCHES "^([a-z0-9_]+):([0-9]+)$")
      message(FATAL_ERROR "floor table entry \"${entry}\" is not area:floor")
    endif()
    set(floor_of_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    list(APPEND areas ${CMAKE_MATCH_1})
  endforeach()
  if(NOT DEFINED floor_of_${support_top})
    message(FATAL_ERROR "the fixture writers' top area \"${support_top}\" has no floor")
  endif()

  file(GLOB children LIST_DIRECTORIES true RELATIVE "${root}/src" "${root}/src/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${root}/src/${child}" AND NOT DEFINED floor_of_${child} AND NOT child STREQUAL "webext")
      list(APPEND violations "src/${child}: area has no floor")
    endif()
  endforeach()

  set(sub_floor_areas "")
  foreach(entry IN LISTS sub_floors)
    if(NOT entry MATCHES "^([a-z0-9_]+)/([a-z0-9_]+):([0-9]+)$")
      message(FATAL_ERROR "sub-floor table entry \"${entry}\" is not area/folder:sub-floor")
    endif()
    set(sub_floor_of_${CMAKE_MATCH_1}__${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
    list(APPEND sub_floor_areas ${CMAKE_MATCH_1})
  endforeach()
  list(REMOVE_DUPLICATES sub_floor_areas)
  foreach(area IN LISTS sub_floor_areas)
    file(GLOB folders LIST_DIRECTORIES true RELATIVE "${root}/src/${area}" "${root}/src/${area}/*")
    list(SORT folders)
    foreach(folder IN LISTS folders)
      if(IS_DIRECTORY "${root}/src/${area}/${folder}" AND NOT DEFINED sub_floor_of_${area}__${folder})
        list(APPEND violations "src/${area}/${folder}: folder has no sub-floor")
      endif()
    endforeach()
  endforeach()

  file(GLOB_RECURSE sources RELATIVE "${root}"
    "${root}/src/*.h" "${root}/src/*.cpp" "${root}/src/*.inc"
    "${root}/tests/support/*.h" "${root}/tests/support/*.cpp")
  file(GLOB_RECURSE build_files RELATIVE "${root}" "${root}/src/*CMakeLists.txt")
  list(SORT sources)
  list(SORT build_files)

  foreach(source IN LISTS sources build_files)
    if(source MATCHES "^src/webext/")
      set(from webext)
      set(top "")
    elseif(source MATCHES "^src/([^/]+)/")
      set(from ${CMAKE_MATCH_1})
      if(NOT DEFINED floor_of_${from})
        continue()  # already reported as an area without a floor
      endif()
      set(top ${floor_of_${from}})
      set(same_floor_ok FALSE)
    else()
      set(from support)
      set(top ${floor_of_${support_top}})
      set(same_floor_ok TRUE)
    endif()

    set(used "")
    if(source MATCHES "CMakeLists.txt$")
      file(STRINGS "${root}/${source}" lines REGEX "vestamar_[a-z0-9_]+")
      foreach(line IN LISTS lines)
        string(REGEX MATCHALL "vestamar_[a-z0-9_]+" names "${line}")
        foreach(name IN LISTS names)
          list(FIND gtk_linkers "${from}" linker)
          if(name STREQUAL gtk_library AND linker EQUAL -1)
            list(APPEND violations "${source}: ${from} links ${gtk_library} (only app and the GUI tests link it)")
          endif()
          string(REGEX REPLACE "^vestamar_" "" area "${name}")
          if(DEFINED floor_of_${area})
            list(APPEND used "${area}|${name}")
          endif()
        endforeach()
      endforeach()
    else()
      file(STRINGS "${root}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" path "${line}")
        if(path MATCHES "${toolkit_includes}" AND NOT source MATCHES "${toolkit_sources}")
          list(APPEND violations "${source}: ${from} uses ${path} (${toolkit_rule})")
        endif()
        if(path MATCHES "^([^/]+)/")
          set(area ${CMAKE_MATCH_1})
          if(DEFINED floor_of_${area})
            list(APPEND used "${area}|${path}")
          endif()
        endif()
        _vestamar_sub_floor_violation("${source}" "${path}" "${upward_uses}" violation)
        if(violation)
          list(APPEND violations "${violation}")
        endif()
      endforeach()
    endif()

    foreach(use IN LISTS used)
      string(REPLACE "|" ";" use "${use}")
      list(GET use 0 area)
      list(GET use 1 what)
      set(owner "")
      foreach(hidden IN LISTS internal)
        string(FIND "${what}" "${hidden}/" at)
        if(what STREQUAL hidden OR at EQUAL 0)
          string(REGEX REPLACE "/.*" "" owner "${hidden}")
        endif()
      endforeach()
      if(from STREQUAL "webext")
        if(NOT area STREQUAL "platform")
          list(APPEND violations "${source}: webext uses ${what} (the web extension uses platform only)")
        endif()
      elseif(owner AND NOT owner STREQUAL from)
        list(APPEND violations "${source}: ${what} is internal to ${owner}")
      elseif(area STREQUAL from)
        continue()
      elseif(floor_of_${area} GREATER top OR (floor_of_${area} EQUAL top AND NOT same_floor_ok))
        list(APPEND violations
          "${source}: ${from} (floor ${top}) uses ${what} (floor ${floor_of_${area}})")
      endif()
    endforeach()
  endforeach()
  set(${out} "${violations}" PARENT_SCOPE)
endfunction()

# Sets <out> to the reason when <source> (src/<A>/<F>/...) includes <path>
# (<A>/<G>/...) and G is not on a lower sub-floor of A than F; empty
# otherwise. Reads the caller's sub_floor_of_<A>__<folder> variables.
function(_vestamar_sub_floor_violation source path upward_uses out)
  set(${out} "" PARENT_SCOPE)
  if(NOT source MATCHES "^src/([^/]+)/([^/]+)/")
    return()
  endif()
  set(area ${CMAKE_MATCH_1})
  set(folder ${CMAKE_MATCH_2})
  if(NOT DEFINED sub_floor_of_${area}__${folder} OR NOT path MATCHES "^${area}/([^/]+)/")
    return()
  endif()
  set(target ${CMAKE_MATCH_1})
  if(target STREQUAL folder OR NOT DEFINED sub_floor_of_${area}__${target})
    return()
  endif()
  set(low ${sub_floor_of_${area}__${folder}})
  set(high ${sub_floor_of_${area}__${target}})
  string(REGEX REPLACE "^src/" "" file "${source}")
  list(FIND upward_uses "${file}>${target}" listed)
  if(high LESS low OR NOT listed EQUAL -1)
    return()
  endif()
  set(${out} "${source}: ${area}/${folder} (sub-floor ${low}) uses ${path} (sub-floor ${high})" PARENT_SCOPE)
endfunction()
