// One air-conditioning process of the document: which points it starts from, how it was given,
// and what it gave. A project file keeps the processes; a point file stores only the points.
#pragma once

#include "engine/Processes.h"

#include <cstdint>
#include <string>

/// A process as the document keeps it. Points are named by their 1-based row in the list of
/// their unit system (the SI list or the English list); the leaving point was added to the same
/// list. The input and the result are SI, as the engine takes and gives them.
struct CProcessRecord {
    int number = 0;       ///< 1, 2, ... in the order the processes were added
    bool english = false; ///< the points are English points (figures shown in English units)
    int enteringRow = 0;  ///< point of the entering state (stream A)
    int otherRow = 0;     ///< point of stream B (mixing) or the second state (load); 0 otherwise
    int leavingRow = 0;   ///< point added for the leaving state; 0 for a load (it adds none)
    /// The points' serials (CMoistAirPropObject::m_serial), entering, other, leaving; 0 for none.
    /// The document sets them when the process is added and renumbers the rows from them when
    /// points are taken out or put back; a row is 0 while its point is not in the list.
    std::uint64_t serials[3] = {0, 0, 0};
    ProcessInput input;
    ProcessResult result;
    /// Members a later version of the project file added to the process (compact JSON), kept
    /// and written back.
    std::string unknownFields;
};
