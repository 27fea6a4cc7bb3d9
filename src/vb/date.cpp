// VB serial dates: construction, parts, recognition of date texts and CStr of a
// date, with the Japanese eras taken from ICU's Japanese calendar.
#include "vb/date.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <tuple>

#include "vb/clock.h"
#include "vb/errors.h"

namespace korvale::vb {

namespace {

// Serial day 0 is 1899-12-30, so this offset turns days since 1970 into serial days and back.
constexpr long long kUnixEpochSerial = 25569;  // 1970-01-01
constexpr long long kFirstSerial = -657434;    // 0100-01-01, VB's earliest date
constexpr long long kLastSerial = 2958465;     // 9999-12-31, VB's latest date

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long days_from_civil(long long y, int m, int d) {
    // January and February count as the end of the year before, which puts the leap day last in
    // the shifted year. For 2000-02-29 this gives y = 1999, doy = 365 and a result of 11016.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years, so yoe stays within 0-399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civil_from_days(long long z, int& year, int& month, int& day) {
    // The inverse of days_from_civil: the count moves to start at 0000-03-01, and era is again
    // rounded down for days before that.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // The three terms remove the leap days before dividing by 365. On the last day of a 400-year
    // cycle, doe = 146096 gives 145999 / 365 = 399; without the last term it would be year 400.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the calendar year they were taken from.
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int days_in_month(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    // The month must be 1-12, as it indexes the table; is_valid_date checks it before calling.
    return kDays[month - 1];
}

// A serial split into its day and its time of day in whole seconds, rounded
// to the nearest second (a time that rounds up to 24:00 moves to the next day).
struct DayAndSeconds {
    long long day;
    // From 0 to 86399.
    int seconds;
};

DayAndSeconds split_serial(double serial) {
    // The fraction counts forward from midnight even when the serial is negative: -1.25 is day -1
    // at 6:00. Truncating and taking the absolute fraction gives just that, where floor would give
    // day -2.
    double whole = std::trunc(serial);
    long long seconds = std::llround(std::fabs(serial - whole) * 86400.0);
    // Serial 0.999999 is 86399.91 seconds, which rounds to 86400 and so becomes day 1 at 0:00:00.
    if (seconds >= 86400) {
        seconds -= 86400;
        whole += serial < 0 ? -1 : 1;
    }
    return {static_cast<long long>(whole), static_cast<int>(seconds)};
}

// Division rounded down, for a positive b: floor_div(-1, 12) is -1, where plain division gives 0.
long long floor_div(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Two-digit years as VB reads them: 0-29 are 2000-2029, 30-99 are 1930-1999.
int window_year(int year) {
    if (year >= 0 && year < 30) return year + 2000;
    if (year >= 30 && year < 100) return year + 1900;
    return year;
}

// ---- Japanese eras from ICU ------------------------------------------------

double udate_of_day(long long day) { return static_cast<double>(day - kUnixEpochSerial) * 86400000.0; }

long long day_of_udate(UDate t) {
    // floor keeps a moment before 1970 on its own day: one millisecond before the epoch is serial
    // 25568, not 25569.
    return static_cast<long long>(std::floor(t / 86400000.0)) + kUnixEpochSerial;
}

std::string utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// Reads the names from ICU and finds each era's first day by asking its calendar. ICU calls do
// nothing once status holds a failure, so the single check after the loop covers all calls in it.
std::vector<JapaneseEra> load_eras() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale("ja_JP@calendar=japanese");
    // The calendar runs in GMT, so its days begin exactly at the values udate_of_day gives. It
    // takes ownership of the cloned time zone.
    std::unique_ptr<icu::Calendar> cal(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), locale, status));
    icu::DateFormatSymbols symbols(locale, "japanese", status);
    if (U_FAILURE(status) || !cal) {
        throw std::runtime_error("ICU's Japanese calendar is not available");
    }
    // Moves the shared calendar to the day asked for, which is why the loop below clears it before
    // setting fields.
    auto era_at = [&](long long day) {
        cal->setTime(udate_of_day(day), status);
        return cal->get(UCAL_ERA, status);
    };
    // The modern eras: from the one 1900 lies in (明治) to the latest.
    const int first = era_at(serial_day(1900, 1, 1));
    const int last = cal->getMaximum(UCAL_ERA);
    int32_t name_count = 0, letter_count = 0;
    const icu::UnicodeString* names = symbols.getEraNames(name_count);
    const icu::UnicodeString* letters = symbols.getNarrowEras(letter_count);

    std::vector<JapaneseEra> eras;
    // An era number indexes both name arrays, so the loop also stops where the shorter one ends.
    for (int era = first; era <= last && era < name_count && era < letter_count; ++era) {
        // The last day of the era's first year lies in the era; its start is the
        // first day of that Gregorian year whose era is this one.
        cal->clear();
        cal->set(UCAL_ERA, era);
        cal->set(UCAL_YEAR, 1);
        cal->set(UCAL_MONTH, UCAL_DECEMBER);
        cal->set(UCAL_DATE, 31);
        long long hi = day_of_udate(cal->getTime(status));
        int y = 0, m = 0, d = 0;
        civil_from_days(hi - kUnixEpochSerial, y, m, d);
        long long lo = serial_day(y, 1, 1);
        // A binary search for the first day of the era. hi always lies in the era and lo never
        // passes its start, so they meet on it: for 令和 the range 2019-01-01 to 2019-12-31 shrinks
        // to 2019-05-01.
        while (lo < hi) {
            const long long mid = lo + (hi - lo) / 2;
            // Era numbers grow with time, so a smaller number means that mid lies before the
            // start.
            if (era_at(mid) >= era) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        JapaneseEra e;
        e.name = utf8(names[era]);
        // The first character as a whole code point: 平 from 平成.
        e.short_name = utf8(names[era].tempSubString(0, names[era].moveIndex32(0, 1)));
        e.letter = utf8(letters[era]);
        civil_from_days(lo - kUnixEpochSerial, e.start_year, e.start_month, e.start_day);
        eras.push_back(std::move(e));
    }
    if (U_FAILURE(status) || eras.empty()) {
        throw std::runtime_error("ICU's Japanese calendar gave no eras");
    }
    return eras;
}

// ---- Text recognition ------------------------------------------------------

// A small reader over a UTF-8 text.
struct Reader {
    // i moves only past bytes that matched, so it never exceeds the size and substr(i) cannot
    // throw.
    std::string_view s;
    std::size_t i = 0;

    bool at_end() const { return i >= s.size(); }
    bool eat(std::string_view t) {
        if (s.substr(i).starts_with(t)) {
            i += t.size();
            return true;
        }
        return false;
    }
    // Compares a single byte, so chars must be ASCII.
    bool eat_any(std::string_view chars) {
        if (!at_end() && chars.find(s[i]) != std::string_view::npos) {
            ++i;
            return true;
        }
        return false;
    }
    // One to max_digits ASCII digits; digits counts them.
    std::optional<int> number(int max_digits, int* digits = nullptr) {
        int value = 0, n = 0;
        while (!at_end() && s[i] >= '0' && s[i] <= '9' && n < max_digits) {
            value = value * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        // A longer run of digits is refused, not cut: "123" read with max_digits 2 gives nothing.
        // The position has then already moved, so a caller must give up after a failure.
        if (n == 0 || (!at_end() && s[i] >= '0' && s[i] <= '9')) return std::nullopt;
        if (digits) *digits = n;
        return value;
    }
};

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// An era prefix: full name, one-character name or letter (either case).
const JapaneseEra* read_era(Reader& r) {
    const auto& eras = japanese_eras();
    // Full names go first because the short name is the beginning of the full one: taking 平 from
    // "平成11年" would leave 成 where the year is expected.
    for (const auto& e : eras) {
        if (r.eat(e.name)) return &e;
    }
    for (const auto& e : eras) {
        if (r.eat(e.short_name)) return &e;
    }
    if (!r.at_end()) {
        const char c = ascii_upper(r.s[r.i]);
        for (const auto& e : eras) {
            if (e.letter.size() == 1 && e.letter[0] == c) {
                ++r.i;
                return &e;
            }
        }
    }
    return nullptr;
}

using Ymd = std::tuple<int, int, int>;

std::optional<long long> checked_day(int year, int month, int day) {
    // The year limits are those of kFirstSerial and kLastSerial.
    if (year < 100 || year > 9999 || !is_valid_date(year, month, day)) return std::nullopt;
    return serial_day(year, month, day);
}

std::optional<long long> era_day(const JapaneseEra& era, int era_year, int month, int day) {
    if (era_year < 1) return std::nullopt;
    // The era's first year is year 1, so H11 is 1989 + 11 - 1 = 1999.
    const int year = era.start_year + era_year - 1;
    auto result = checked_day(year, month, day);
    if (!result) return std::nullopt;
    // The date must lie within the era: on or after its start, before the next one's.
    const auto& eras = japanese_eras();
    // Tuples compare by year, then month, then day. S64/1/7 is accepted as 1989-01-07, but S64/1/8
    // is refused, since 平成 starts on that day.
    const Ymd date{year, month, day};
    if (date < Ymd{era.start_year, era.start_month, era.start_day}) return std::nullopt;
    // The index comes from the element's address, so era must refer into japanese_eras() itself
    // and not to a copy. The last era has no upper limit.
    const std::size_t index = static_cast<std::size_t>(&era - eras.data());
    if (index + 1 < eras.size()) {
        const auto& next = eras[index + 1];
        if (!(date < Ymd{next.start_year, next.start_month, next.start_day})) return std::nullopt;
    }
    return result;
}

// The date part of a text: "1999/11/14" (also with "-" or "."), "99/11/14",
// "11/14" (current year), "1999/11" (first day), "1999年11月14日", and the same
// with an era prefix: "H11/11/14", "平成11年11月14日", "令和元年5月1日".
std::optional<long long> parse_date_part(std::string_view text, int current_year) {
    Reader r{text};
    const JapaneseEra* era = read_era(r);
    int first_digits = 0;
    std::optional<int> first;
    // 元 stands for year 1 and is accepted only after an era.
    if (era && r.eat("元")) {
        first = 1;
    } else {
        first = r.number(era ? 2 : 4, &first_digits);
    }
    if (!first) return std::nullopt;

    // With 年 the month, the day and their signs are all required, and nothing may follow 日.
    if (r.eat("年")) {
        auto month = r.number(2);
        if (!month || !r.eat("月")) return std::nullopt;
        auto day = r.number(2);
        if (!day || !r.eat("日") || !r.at_end()) return std::nullopt;
        if (era) return era_day(*era, *first, *month, *day);
        return checked_day(window_year(*first), *month, *day);
    }

    constexpr std::string_view kSeparators = "/-.";
    // Each separator is checked on its own, so "1999/11-14" is read too.
    if (!r.eat_any(kSeparators)) return std::nullopt;
    auto second = r.number(2);
    if (!second) return std::nullopt;
    if (r.at_end()) {
        if (era) return std::nullopt;
        // With two numbers, the digits of the first decide: "1999/11" is 1999-11-01, while "11/14"
        // is month 11, day 14 of current_year. "99/11" is therefore month 99 and gives nothing.
        if (first_digits >= 3) return checked_day(*first, *second, 1);
        return checked_day(current_year, *first, *second);
    }
    if (!r.eat_any(kSeparators)) return std::nullopt;
    auto third = r.number(2);
    if (!third || !r.at_end()) return std::nullopt;
    if (era) return era_day(*era, *first, *second, *third);
    return checked_day(window_year(*first), *second, *third);
}

// "H:MM" or "H:MM:SS" as a fraction of a day.
std::optional<double> parse_time_part(std::string_view text) {
    Reader r{text};
    // Each number may have one digit: "9:5" is 9:05:00.
    auto hour = r.number(2);
    if (!hour || !r.eat(":")) return std::nullopt;
    auto minute = r.number(2);
    if (!minute) return std::nullopt;
    int second = 0;
    if (r.eat(":")) {
        auto s = r.number(2);
        if (!s) return std::nullopt;
        second = *s;
    }
    // "24:00" is refused, so the result stays below 1 and never carries into another day.
    if (!r.at_end() || *hour > 23 || *minute > 59 || second > 59) return std::nullopt;
    return (*hour * 3600 + *minute * 60 + second) / 86400.0;
}

std::string two_digits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

}  // namespace

// ---- Serial dates --------------------------------------------------------------

long long serial_day(int year, int month, int day) {
    // Month and day are not checked here; callers pass a valid date. 1999-11-14 gives 36478.
    return days_from_civil(year, month, day) + kUnixEpochSerial;
}

bool is_valid_date(int year, int month, int day) {
    // The month is tested first, because days_in_month needs it in range.
    return month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month);
}

DateParts parts_of_day(long long day) {
    DateParts p;
    // Sets only the date; the time of day is left to the caller.
    civil_from_days(day - kUnixEpochSerial, p.year, p.month, p.day);
    return p;
}

Date compose_date(long long day, double time_fraction) {
    const double d = static_cast<double>(day);
    // Before day 0 the time is subtracted, as split_serial expects: day -1 at 6:00 is -1.25.
    // time_fraction must be at least 0 and below 1.
    return Date{day < 0 ? d - time_fraction : d + time_fraction};
}

Date DateSerial(int year, int month, int day) {
    // The two-digit year is widened before months roll, so (99, 13, 1) is 2000-01-01.
    long long y = window_year(year);
    // Months beyond 1-12 roll into the years around; days beyond the month
    // roll into the months around (day 0 is the last day of the month before).
    const long long m0 = static_cast<long long>(month) - 1;
    // For (1999, 14, 0), m0 is 13, giving year 2000 and month 2; day 0 then steps back to
    // 2000-01-31. Month 0 gives m0 = -1, which is December of the year before.
    y += floor_div(m0, 12);
    const int m = static_cast<int>(m0 - floor_div(m0, 12) * 12) + 1;
    if (y < -100000 || y > 100000) throw_vb_error(kErrInvalidCall);
    // The day is added to the serial of the month's first day, so any count of days, even a
    // negative one, rolls without a loop.
    const long long serial = days_from_civil(y, m, 1) + kUnixEpochSerial + day - 1;
    if (serial < kFirstSerial || serial > kLastSerial) {
        throw_vb_error(kErrInvalidCall);
    }
    return Date{static_cast<double>(serial)};
}

Date TimeSerial(int hour, int minute, int second) {
    // Widened before multiplying, so large hours do not overflow an int.
    const long long total = static_cast<long long>(hour) * 3600 + static_cast<long long>(minute) * 60 + second;
    // A negative total is a time on a day before 1899-12-30, as VB keeps it.
    const long long day = floor_div(total, 86400);
    // Always 0-86399, because day was rounded down. TimeSerial(-1, 0, 0) has total -3600, so day
    // -1 and 82800 seconds: 23:00, stored as about -1.9583.
    const long long seconds = total - day * 86400;
    return compose_date(day, seconds / 86400.0);
}

DateParts date_parts(Date d) {
    // Date and time come from one split, so a time that rounds up to midnight changes the date
    // along with the hour.
    const auto [day, seconds] = split_serial(d.serial);
    DateParts p = parts_of_day(day);
    p.hour = seconds / 3600;
    p.minute = seconds / 60 % 60;
    p.second = seconds % 60;
    return p;
}

int Year(Date d) { return date_parts(d).year; }
int Month(Date d) { return date_parts(d).month; }
int Day(Date d) { return date_parts(d).day; }
int Hour(Date d) { return date_parts(d).hour; }
int Minute(Date d) { return date_parts(d).minute; }
int Second(Date d) { return date_parts(d).second; }

int Weekday(Date d) {
    // Serial day 0, 1899-12-30, was a Saturday (7).
    const long long day = split_serial(d.serial).day;
    // % keeps the sign of day, so 7 is added to bring days before 1899-12-30 into 0-6. Day -1
    // gives 6, a Friday; day 36478 (1999-11-14) gives 1, a Sunday.
    const int r = static_cast<int>(((day % 7) + 7) % 7);
    return r == 0 ? 7 : r;
}

// ---- Eras ---------------------------------------------------------------------

const std::vector<JapaneseEra>& japanese_eras() {
    // Built on the first call and not changed afterwards, so pointers to its elements stay valid.
    // If load_eras throws, the next call tries again.
    static const std::vector<JapaneseEra> eras = load_eras();
    return eras;
}

std::optional<EraDate> era_of(Date d) {
    const DateParts p = date_parts(d);
    const Ymd date{p.year, p.month, p.day};
    const auto& eras = japanese_eras();
    // From the newest era back, the first one that had started by the date is the right one. A
    // date before the oldest era gives nothing.
    for (std::size_t i = eras.size(); i-- > 0;) {
        const auto& e = eras[i];
        if (!(date < Ymd{e.start_year, e.start_month, e.start_day})) {
            // Era years change on 1 January: 1989-01-08 is 平成 1 and 1990-01-01 is already 平成 2.
            return EraDate{&e, p.year - e.start_year + 1};
        }
    }
    return std::nullopt;
}

// ---- Text ------------------------------------------------------------------------

std::optional<Date> parse_date_text(std::string_view text) {
    // The year matters only for texts such as "11/14"; the other overload keeps the result
    // independent of the machine's clock.
    return parse_date_text(text, Year(Now(SystemClock{})));
}

std::optional<Date> parse_date_text(std::string_view text, int current_year) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return std::nullopt;
    text = text.substr(begin, text.find_last_not_of(' ') - begin + 1);

    // A blank inside the trimmed text separates date from time, and both must be readable. This
    // test comes before the one for a colon, which such a text also contains.
    const auto blank = text.find(' ');
    if (blank != std::string_view::npos) {
        auto day = parse_date_part(text.substr(0, blank), current_year);
        // Several blanks may stand between the parts; the trimming above guarantees that something
        // follows them.
        auto time = parse_time_part(text.substr(text.find_first_not_of(' ', blank)));
        if (!day || !time) return std::nullopt;
        return compose_date(*day, *time);
    }
    if (text.find(':') != std::string_view::npos) {
        auto time = parse_time_part(text);
        if (!time) return std::nullopt;
        // A time alone lies on day 0.
        return Date{*time};
    }
    auto day = parse_date_part(text, current_year);
    if (!day) return std::nullopt;
    return Date{static_cast<double>(*day)};
}

std::string date_to_text(Date d) {
    const auto [day, seconds] = split_serial(d.serial);
    const DateParts p = parts_of_day(day);
    char date_buf[32], time_buf[32];
    std::snprintf(date_buf, sizeof date_buf, "%04d/%02d/%02d", p.year, p.month, p.day);
    std::snprintf(time_buf, sizeof time_buf, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    // Day 0 shows only the time, so serial 0 is "0:00:00"; on any other day midnight shows only
    // the date.
    if (day == 0) return time_buf;
    if (seconds == 0) return date_buf;
    return std::string(date_buf) + " " + time_buf;
}

std::string japanese_date_text(Date d) {
    const DateParts p = date_parts(d);
    char buf[32];
    // The year has four digits and the month and day two, as in "1999年11月14日", a form that
    // parse_date_part reads back.
    std::snprintf(buf, sizeof buf, "%04d", p.year);
    return std::string(buf) + "年" + two_digits(p.month) + "月" + two_digits(p.day) + "日";
}

std::string hour_minute_text(Date d) {
    const DateParts p = date_parts(d);
    // The hour is padded, unlike in date_to_text, and the seconds are dropped: 9:05:59 gives
    // "09:05".
    return two_digits(p.hour) + ":" + two_digits(p.minute);
}

}  // namespace korvale::vb
