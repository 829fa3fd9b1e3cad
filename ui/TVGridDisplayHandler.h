// Writes the texts of the input page's property table: the header row, the property names, the
// unit texts and constants of either unit system, and the values of a state point.
#pragma once

#include "engine/MoistAirProperties.h"

#include <QColor>

class CGridCtrl;

class TVGridDisplayHandler {
public:
    TVGridDisplayHandler() = default;
    virtual ~TVGridDisplayHandler() = default;

    /// Row 0, columns 1 to 4.
    void FillHeaderRow(CGridCtrl* grid);
    /// Rows 1 to 35 of `col`: the property names.
    void FillPropertyNames(CGridCtrl* grid, int col);
    void FillUnitsSI(CGridCtrl* grid, int col);
    void FillUnitsEnglish(CGridCtrl* grid, int col);
    /// English enthalpies and entropies keep the SI reference state: the rows of Ha … Sm say so in
    /// their tooltips while the table shows English units.
    void NoteReferenceState(CGridCtrl* grid, bool english);
    /// The note of those rows.
    static QString ReferenceStateNote();
    /// Rows 1 and 2 of `col`: the molar masses the calculation rests on.
    void FillConstantsSI(CGridCtrl* grid, int col);
    void FillConstantsEnglish(CGridCtrl* grid, int col);
    /// Rows 1 to 35 of `col`: an SI record shown in °C and bar; "N/A" for the condensed phase
    /// that does not exist at its dry-bulb temperature.
    void FillValuesSI(CGridCtrl* grid, const MoistAirProperties& record, int col);
    /// The same for an English record, shown as stored.
    void FillValuesEnglish(CGridCtrl* grid, const MoistAirProperties& record, int col);
    /// One value cell: "RANGE" in black for NOT_COMPUTED, otherwise the value in red.
    void SetValueCell(CGridCtrl* grid, int row, int col, double value);

    /// The one-time set-up of the page's grid: size, fixed cells, read-only state, widths,
    /// texts of names and SI units, colours.
    void InitPropertyTable(CGridCtrl* grid);

    // Look of the table.
    static constexpr int kRows = 36;
    static constexpr int kColumns = 5;
    static constexpr int kNameColumn = 1;
    static constexpr int kValueColumn = 2;
    static constexpr int kUnitColumn = 3;
    static constexpr int kConstantsColumn = 4;
    static QColor BandColour(int row); ///< background of the name cell of a property row
    static QColor ValueColour() { return QColor(255, 0, 0); }
    static QColor RangeColour() { return QColor(0, 0, 0); }

private:
    void FillValues(CGridCtrl* grid, const MoistAirProperties& record, int col, bool english);
};
