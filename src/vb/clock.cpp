// The system clock in local time, and VB's Now, Date and Time over any clock.
#include "vb/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "vb/date.h"

namespace korvale::vb {

Date SystemClock::now() const {
    // The value drops to whole seconds here.
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, while DateSerial takes the full year and months
    // from 1.
    const Date day = DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return Date{day.serial + (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0};
}

Date Now(const Clock& clock) { return clock.now(); }

Date Today(const Clock& clock) {
    // date_parts rounds to the nearest second, so a clock reading 0.3 seconds before midnight
    // already gives tomorrow here and 0 in TimeOfDay.
    const DateParts p = date_parts(clock.now());
    return Date{static_cast<double>(serial_day(p.year, p.month, p.day))};
}

Date TimeOfDay(const Clock& clock) {
    const DateParts p = date_parts(clock.now());
    return Date{(p.hour * 3600 + p.minute * 60 + p.second) / 86400.0};
}

}  // namespace korvale::vb
