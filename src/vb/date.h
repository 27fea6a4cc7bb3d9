// VB serial dates and the date facilities the system uses: parts, construction,
// the clock, recognition of date texts (Western and Japanese-era forms) and the
// text VB's CStr gives a date in the Japanese locale.  Era handling uses ICU's
// Japanese calendar.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vb/variant.h"

namespace korvale::vb {

struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
};

// DateSerial/TimeSerial with VB's roll-over of out-of-range months and days.
Date DateSerial(int year, int month, int day);
Date TimeSerial(int hour, int minute, int second);
DateParts date_parts(Date d);
int Year(Date d);
int Month(Date d);
int Day(Date d);
int Hour(Date d);
int Minute(Date d);
int Second(Date d);
int Weekday(Date d);  // 1 = Sunday

// Recognises a date or time text as VB's CDate/IsDate do in the Japanese locale:
// "YYYY/MM/DD", "YYYY/M/D", "YYYY-MM-DD", "MM/DD" (current year), era-prefixed
// "H11/11/14", "平成11年11月14日", "令和元年5月1日", times "H:MM[:SS]", and a date
// followed by a time.  Returns nullopt for anything else (including 2000/02/30).
std::optional<Date> parse_date_text(std::string_view text);

// CStr of a date: "YYYY/MM/DD", "YYYY/MM/DD H:MM:SS" or "H:MM:SS" (time only).
std::string date_to_text(Date d);

}  // namespace korvale::vb
