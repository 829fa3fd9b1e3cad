// Points for the window tests: a record with recognisable values, and the hand-over the input
// page makes after a successful calculation.
#pragma once

#include "doc/CTavrelDoc.h"
#include "engine/MoistAirProperties.h"

namespace testpoints {

/// Record index i holds 0.001·i, with Tdb, Twb = Tdb − 5, Tdp = Tdb − 10 and P as given.
inline MoistAirProperties Point(double tdb, double p = 0.101325) {
    MoistAirProperties rec;
    for (int i = 1; i <= kPropertyCount; ++i)
        rec[i] = 0.001 * i;
    rec[1] = tdb;
    rec[2] = tdb - 5.0;
    rec[3] = tdb - 10.0;
    rec[4] = p;
    return rec;
}

/// What the input page does after a successful calculation.
inline void Calculated(CTavrelDoc& doc, const MoistAirProperties& rec, bool english) {
    if (english)
        doc.AddEnglishPoint(rec);
    else
        doc.AddSIPoint(rec);
    doc.m_currentPoint = rec;
    doc.UpdateAllViews(nullptr, english ? HINT_ENGLISH_POINT_ADDED : HINT_SI_POINT_ADDED);
}

} // namespace testpoints
