// VB serial dates and the date facilities the system uses: parts, construction,
// the clock, recognition of date texts (Western and Japanese-era forms) and the
// text VB's CStr gives a date in the Japanese locale.  Era handling uses ICU's
// Japanese calendar.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Serial day number of a calendar date (proleptic Gregorian, no range check)
// and whether the date exists.
long long serial_day(int year, int month, int day);
bool is_valid_date(int year, int month, int day);
// The date a serial day stands for, and a serial made of a day and a time of
// day (0 <= fraction < 1).  VB writes dates before 1899-12-30 with a negative
// day and a positive time: -1.25 is 1899-12-29 06:00.
DateParts parts_of_day(long long day);
Date compose_date(long long day, double time_fraction);

// The modern Japanese eras, oldest first, as ICU's Japanese calendar has them
// (明治, 大正, 昭和, 平成, 令和, and any later one ICU knows).
struct JapaneseEra {
    std::string name;        // "平成"
    std::string short_name;  // "平"
    std::string letter;      // "H"
    int start_year = 0, start_month = 0, start_day = 0;
};
const std::vector<JapaneseEra>& japanese_eras();

// The era of a date and its year in that era; nullopt before the first era.
struct EraDate {
    const JapaneseEra* era = nullptr;
    int year = 0;
};
std::optional<EraDate> era_of(Date d);

// Recognises a date or time text as VB's CDate/IsDate do in the Japanese locale:
// "YYYY/MM/DD", "YYYY/M/D", "YYYY-MM-DD", "YYYY.MM.DD", "YY/MM/DD" (00-29 are
// 20xx), "YYYY/MM" (the 1st), "MM/DD" (current year), "1999年11月14日", era-prefixed
// "H11/11/14", "h11.11.14", "平11/11/14", "平成11年11月14日", "令和元年5月1日", times
// "H:MM[:SS]", and a date, blanks and a time; blanks around are ignored.  Returns
// nullopt for anything else, for dates that do not exist (2000/02/30) and for
// era dates outside their era (H31/5/1, R1/4/30).  The one-argument form takes
// the current year from the system clock.
std::optional<Date> parse_date_text(std::string_view text);
std::optional<Date> parse_date_text(std::string_view text, int current_year);

// CStr of a date: "YYYY/MM/DD", "YYYY/MM/DD H:MM:SS" or "H:MM:SS" (time only).
std::string date_to_text(Date d);

// The date and the time as the run log writes them: "2001年03月04日", "13:05".
std::string japanese_date_text(Date d);
std::string hour_minute_text(Date d);

}  // namespace korvale::vb
