// The clock behind VB's Now, Date and Time.  Everything that stamps a date
// (the run log above all) reads it through a Clock, so that tests can fix it.
#pragma once

#include "vb/variant.h"

namespace korvale::vb {

struct Clock {
    virtual ~Clock() = default;
    // The local date and time, to the second.
    virtual Date now() const = 0;
};

// The machine's local time.
struct SystemClock final : Clock {
    Date now() const override;
};

// Always the same moment.
struct FixedClock final : Clock {
    explicit FixedClock(Date at) : at(at) {}
    Date now() const override { return at; }
    Date at;
};

// VB's Now, Date (today, no time) and Time (time of day, no date).
Date Now(const Clock& clock);
Date Today(const Clock& clock);
Date TimeOfDay(const Clock& clock);

}  // namespace korvale::vb
