# The homes of the engine: patterns that may stand only in the file or folder
# that owns their subject. The "homes" test (check_homes.cmake) reads this
# table; its self-test runs the same table over a small tree.
#
# Each rule is an id in VESTAMAR_HOME_RULES with
#   home_pattern_<id>  a CMake regular expression matched against each line of
#                      code (comment lines and trailing // comments are left
#                      out), and
#   home_of_<id>       a regular expression of the paths, relative to the tree,
#                      where the pattern is at home ("" for none), and
#   home_words_<id>    what the rule keeps, for the report.
# home_strays.cmake lists the places not yet moved home.

set(VESTAMAR_HOME_RULES array_delete detail_namespace one_value_read what_logged bible_text own_what)

# Arrays handed across interfaces are freed by their owner types.
set(home_pattern_array_delete "delete[ \t]*\\[[ \t]*\\]")
set(home_of_array_delete "^src/core/(com/|interfaces/|util/op\\.h$)")
set(home_words_array_delete "delete[] stands only in the owners of core/com, core/util/op.h and the interface headers")

set(home_pattern_detail_namespace "namespace[ \t]+Detail([^A-Za-z0-9_]|$)")
set(home_of_detail_namespace "")
set(home_words_detail_namespace "a private namespace is named detail")

# One value read as an array of one: read_values.h has ReadValue for that.
set(home_pattern_one_value_read "Read[A-Za-z0-9_]*[ \t]*\\([^()]*&[^,()]+,[ \t]*1[ \t]*\\)")
set(home_of_one_value_read "^src/files/input/read_values\\.h$")
set(home_words_one_value_read "one value is read with ReadValue, not as an array of one")

# An engine error describes itself (util::RuntimeError::description); a log
# line of what() loses that. Platform, below the engine's errors, sees only
# standard exceptions, whose what() is their description.
set(home_pattern_what_logged "(Log|LOG|log)[A-Za-z0-9_:]*[ \t]*\\(.*\\.what\\(\\)")
set(home_of_what_logged "^src/(platform/|core/util/describe_thrown\\.cpp$|files/io/describe_load_error\\.cpp$)")
set(home_words_what_logged "a log line describes an error through util::DescribeCurrentException or io::DescribeLoadError, not what()")

# Bible data-type texts ("bible.64.3.16", "bible+kjv") have one reader, and
# one writer of their names ("bible" + map by hand is DataTypeReference::Named).
set(home_pattern_bible_text "\"bible[.]|(compare|starts_with|StartsWith|strncmp|substr|find)[ \t]*\\(.*\"bible|\"bible[+]?\"[ \t]*[+]")
set(home_of_bible_text "^src/(core/datatypes/|refs/ref/data_type_text\\.cpp$|refs/convert/|datatypes/bible/)")
set(home_words_bible_text "Bible data-type texts are read and their names written by DataTypeReference (core/datatypes)")

# An engine error with a message is a util::RuntimeError made with it; an
# error keeping a text of its own for what() is written once, there. The
# macro interpreter's error is no engine error (it derives from
# std::exception and builds its text from a code).
set(home_pattern_own_what "what\\(\\)[ \t]*const[ \t]+noexcept[ \t]+override")
set(home_of_own_what "^src/(core/util/runtime_error\\.h|diesel/interp/diesel_exception\\.h)$")
set(home_words_own_what "an error with a message is a util::RuntimeError(message), not a what() of its own")
