# panel_release_time(DATE EPOCH RFC2822): for a DATE written YYYY-MM-DD, sets
# EPOCH to its midnight UTC in seconds since 1970 and RFC2822 to the same
# moment as mail and Debian's changelog write it ("Tue, 22 Dec 2026 00:00:00
# +0000").
function(panel_release_time date out_epoch out_rfc2822)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "A release date is written YYYY-MM-DD, not ${date}")
  endif()
  set(year ${CMAKE_MATCH_1})
  set(month_written ${CMAKE_MATCH_2})
  set(day_written ${CMAKE_MATCH_3})
  # Without their leading zeros, so that math() does not read them as octal.
  string(REGEX REPLACE "^0" "" month "${month_written}")
  string(REGEX REPLACE "^0" "" day "${day_written}")
  # Days since 1970-01-01 of the proleptic Gregorian calendar, counted in
  # years that begin in March so that the leap day comes last.
  set(march_year ${year})
  if(month LESS_EQUAL 2)
    math(EXPR march_year "${year} - 1")
  endif()
  math(EXPR era "${march_year} / 400")
  math(EXPR year_of_era "${march_year} - ${era} * 400")
  math(EXPR month_from_march "(${month} + 9) % 12")
  math(EXPR day_of_year "(153 * ${month_from_march} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
    "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR epoch "${days} * 86400")
  # 1970-01-01 was a Thursday.
  math(EXPR weekday "(${days} + 4) % 7")
  set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
  list(GET weekday_names ${weekday} weekday_name)
  math(EXPR month_index "${month} - 1")
  set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET month_names ${month_index} month_name)
  set(${out_epoch} ${epoch} PARENT_SCOPE)
  set(${out_rfc2822} "${weekday_name}, ${day_written} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()
