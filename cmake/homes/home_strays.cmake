# Places not yet moved home, as "path>rule" (rules in home_rules.cmake), each
# listed until it is undone. The homes check reports a listed place that no
# longer breaks its rule, so this list only shrinks.
set(VESTAMAR_HOME_STRAYS)
