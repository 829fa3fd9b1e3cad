// File > Import States without the windows: the states of a CSV text in the batch input form of
// tavrel-calc (a header naming each input with its unit, "Tdb[C],RH[%],P[bar]", then one state
// per line), calculated on all cores by the command line's own batch code, each good row a point
// of its unit system. A point list as File > Export Points writes it is read as well: each of its
// sections (a header after an empty line) brings its own header and units.
#pragma once

#include "doc/CTavrelDoc.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct StateImport {
    /// One row that gave no point.
    struct Failure {
        long line; ///< line number in the file, the first line being 1
        std::string message;
    };
    CTavrelDoc::OwnedPoints si;      ///< the good rows in SI units, in file order
    CTavrelDoc::OwnedPoints english; ///< the good rows in English units
    std::vector<Failure> failures;
    long rows = 0;          ///< data rows read (good and failed)
    bool cancelled = false; ///< the progress callback asked to stop: nothing is to be added
    std::string error;      ///< the file as a whole is unusable (no header, a bad header): why
};

/// Progress as the fraction of the text read (0…1); returning false cancels the import.
using ImportProgress = std::function<bool(double fraction)>;

/// Reads and calculates every state of `text`. `source` names the file in the points' inputs.
/// `threads` 0 uses every CPU the process may run on.
StateImport ImportStates(std::string_view text, const std::string& source,
                         const ImportProgress& progress = {}, unsigned threads = 0);
