// ISO 8601 date and time text in UTC, and 32-bit time values (seconds since
// 1970-01-01T00:00:00Z).
#pragma once

#include <cstdint>
#include <ctime>

#include "core/unicode/ustring.h"

// Reads 'YYYY[-MM[-DD[THH[:MM[:SS]]]]]'; each part counts only when its
// separator and both of its digits are there, and the first incomplete part
// ends the reading. Anything after the seconds (a fraction, a zone) is
// ignored: the text is always UTC. Out-of-range fields are normalised (month
// 13 is January of the next year). A null text, or one that does not start
// with four digits, gives 0.
int32_t ParseIsoDateTime(const char16_t* text);

// The same reading over 8-bit text (ASCII, or UTF-8 such as a resource's
// version), as a broken-down UTC time: tm_year from 1900, tm_mon from 0, the
// fields not read 0 (tm_mday 1 once a year is read). All fields are 0 for a
// null text or one that does not start with four digits.
std::tm ParseISODateTime(const char* text);

// The time value of ParseISODateTime's reading: the same answer as
// ParseIsoDateTime, so 0 for a text without a year (not the time of the
// all-zero broken-down time, which lies before 1901).
int32_t ISODateTimeToTime(const char* text);

// ISODateTimeToTime, under the name data files use (W3C date-time: the ISO
// 8601 profile read above), such as their "version" attribute.
int32_t ParseW3CDateTime(const char* text);

// Writes `time` in UTC cut to a precision: 0 'YYYY', 1 'YYYY-MM',
// 2 'YYYY-MM-DD', 3 'YYYY-MM-DDTHHZ', 4 'YYYY-MM-DDTHH:MMZ',
// 5 'YYYY-MM-DDTHH:MM:SSZ', 6 and above 'YYYY-MM-DDTHH:MM:SS.000Z'.
// A negative precision acts as 0. Safe to call from several threads.
unicode::ustring FormatIsoDateTime(int32_t time, int precision);

// The W3C date-time form of `time`; the same text as FormatIsoDateTime.
unicode::ustring FormatW3CDateTime(int32_t time, int precision);

// The time value of a broken-down UTC time (fields out of range are
// normalised), also stored through `out` when it is given. Times outside the
// 32-bit range are held at its nearest end.
int32_t TimeFromUtcTm(const std::tm& utc, int32_t* out);
