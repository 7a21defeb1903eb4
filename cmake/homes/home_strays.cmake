# Places not yet moved home, as "path>rule" (rules in home_rules.cmake), each
# listed until it is undone. The homes check reports a listed place that no
# longer breaks its rule, so this list only shrinks.
set(VESTAMAR_HOME_STRAYS
  "src/searchui/query/advanced_query_parser.cpp>what_logged"
  "src/searchui/query/query_translate.cpp>what_logged"
  "src/shell/commands/wordlink_command.cpp>what_logged"
  "src/text/tags/plane14.cpp>what_logged"
)
