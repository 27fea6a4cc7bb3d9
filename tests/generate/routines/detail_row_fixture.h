// The sample form of the routine tests (routine_fixture.h) for the detail-row
// routines, with the parts the cases take away.  With both parts: body cells
// from 12 (5 per row, rows 0-9, controls 10-29), extended-body cells from 62
// (3 per row, rows 0-4, controls 30-33), tail controls from 34, 79 item
// cells.  With no body controls the extended body's controls are 10-13.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "generate/routines/routine_fixture.h"

namespace korvale::generate::routines::testing {

using Lines = std::vector<std::string>;

inline Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class DetailRowTest : public RoutineTest {
protected:
    void body_only() {
        a.form.G_EdC = 0;
        analysis::PartCountsCompute(a);
    }
    void extended_body_only() {
        a.form.G_BdC = 0;
        analysis::PartCountsCompute(a);
    }
    void no_rows() {
        a.form.G_BdC = 0;
        a.form.G_EdC = 0;
        analysis::PartCountsCompute(a);
    }
    // Body and extended body with their controls again.
    void both_parts() {
        a.form.G_BdC = 4;
        a.form.G_EdC = 2;
        analysis::PartCountsCompute(a);
    }
};

}  // namespace korvale::generate::routines::testing
