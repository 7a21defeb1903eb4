# vestamar_expect_findings(<check> <expected> <found>)
# The verdict of a tree check's self-test: fails, naming what the check did
# not report and what it reported wrongly, unless <found> holds exactly the
# places of <expected> (both lists).
function(vestamar_expect_findings check expected found)
  set(missed ${expected})
  list(REMOVE_ITEM missed ${found})
  set(extra ${found})
  list(REMOVE_ITEM extra ${expected})
  if(missed OR extra)
    list(JOIN missed "\n  " missed)
    list(JOIN extra "\n  " extra)
    message(FATAL_ERROR "the ${check} check is wrong on its fixture\nnot reported:\n  ${missed}\nreported wrongly:\n  ${extra}")
  endif()
endfunction()
