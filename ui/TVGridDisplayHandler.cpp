/*
 * Fills and colours the property table, in which grid row n shows property n and row 0 is the
 * header. InitPropertyTable must run first, since it sizes the grid and writes the names and SI
 * units. It leaves the constants and values to the other Fill methods. When the unit system
 * changes, units, constants and values are each filled by a separate call, so the caller has to
 * keep them in step. Values go through FillValues, which picks out the cells that do not apply,
 * and SetValueCell, which chooses the colour.
 */
#include "ui/TVGridDisplayHandler.h"

#include <cmath>

#include "platform/CGridCtrl.h"
#include "ui/CellText.h"
#include "ui/PropertyDisplayTexts.h"

#include <algorithm>

namespace {

// Minimum widths: InitPropertyTable widens the name, unit and constants columns where their texts
// need more, while columns 0 and 2 keep these numbers.
constexpr int kColumnWidths[TVGridDisplayHandler::kColumns] = {30, 320, 160, 150, 400}; // pixels
constexpr int kHeaderRowHeight = 30;                                                    // pixels

const QColor kGridLines(128, 128, 128);
const QColor kYellowBand(255, 255, 220); // temperatures, fractions, volumes, enthalpies
const QColor kCyanBand(220, 255, 255);   // pressures, humidities, densities, entropies
const QColor kConstantsBack(230, 230, 230);
const QColor kNameText(0, 0, 255);
const QColor kConstantsText(0, 0, 0);

// Last row of each property group: temperatures, pressures, fractions, humidities, volumes,
// densities, enthalpies, entropies. The groups alternate between the two band colours.
constexpr int kGroupEnds[] = {3, 7, 11, 15, 20, 25, 30, 35};

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// Counts the groups that end before the row; an even count gives yellow. Row 9 lies past the ends
// 3 and 7 but not 11, so the count is 2 and the band yellow; row 5 is past one end and gets cyan.
QColor TVGridDisplayHandler::BandColour(int row) {
    int group = 0;
    for (int end : kGroupEnds) {
        if (row <= end)
            break;
        ++group;
    }
    return group % 2 == 0 ? kYellowBand : kCyanBand;
}

void TVGridDisplayHandler::FillHeaderRow(CGridCtrl* grid) {
    grid->SetItemText(0, 1, QStringLiteral("Property Name"));
    grid->SetItemText(0, 2, QStringLiteral("Results"));
    grid->SetItemText(0, 3, QStringLiteral("Units (SI)"));
    grid->SetItemText(0, 4, QStringLiteral("Constants used in calculation"));
}

void TVGridDisplayHandler::FillPropertyNames(CGridCtrl* grid, int col) {
    for (int row = 1; row <= kPropertyCount; ++row)
        grid->SetItemText(row, col, Text(PropertyTexts(row).name));
}

void TVGridDisplayHandler::FillUnitsSI(CGridCtrl* grid, int col) {
    for (int row = 1; row <= kPropertyCount; ++row)
        grid->SetItemText(row, col, Text(PropertyTexts(row).unitSI));
    // Passing false replaces any English note with an empty one, so the tooltip does not outlive a
    // switch back to SI.
    NoteReferenceState(grid, false);
}

void TVGridDisplayHandler::FillUnitsEnglish(CGridCtrl* grid, int col) {
    for (int row = 1; row <= kPropertyCount; ++row)
        grid->SetItemText(row, col, Text(PropertyTexts(row).unitEnglish));
    NoteReferenceState(grid, true);
}

QString TVGridDisplayHandler::ReferenceStateNote() {
    return QStringLiteral(
        "In English units the enthalpies and entropies keep the SI reference state: zero for dry air "
        "and for liquid water at 0 \u00b0C (32 \u00b0F). Charts and tables in IP units take dry air "
        "at 0 \u00b0F instead, so they read higher: Hm at 68 \u00b0F and 50 % is 16.6 Btu/lb here "
        "and about 24.3 Btu/lb on an IP chart.");
}

// Sets or clears the note on the name, value and unit cells of the ten enthalpy and entropy rows.
// The constants column is left alone.
void TVGridDisplayHandler::NoteReferenceState(CGridCtrl* grid, bool english) {
    // Rows 26 to 35: Ha, Hi, Hw, Hv, Hm, Sa, Si, Sw, Sv, Sm.
    constexpr int kFirstEnthalpyRow = 26;
    const QString note = english ? ReferenceStateNote() : QString();
    for (int row = kFirstEnthalpyRow; row <= kPropertyCount; ++row)
        for (int col = kNameColumn; col <= kUnitColumn; ++col)
            grid->SetItemToolTipNote(row, col, note);
}

void TVGridDisplayHandler::FillConstantsSI(CGridCtrl* grid, int col) {
    grid->SetItemText(1, col, QStringLiteral("Molar mass of dry air: M = 28.9645 g/mol"));
    grid->SetItemText(2, col, QStringLiteral("Molar mass of water: M = 18.016 g/mol"));
}

void TVGridDisplayHandler::FillConstantsEnglish(CGridCtrl* grid, int col) {
    grid->SetItemText(1, col, QStringLiteral("Molar mass of dry air: M = 28.9645 lbm/lbmol"));
    grid->SetItemText(2, col, QStringLiteral("Molar mass of water: M = 18.016 lbm/lbmol"));
}

void TVGridDisplayHandler::FillValuesSI(CGridCtrl* grid, const MoistAirProperties& record, int col) {
    FillValues(grid, record, col, false);
}

void TVGridDisplayHandler::FillValuesEnglish(CGridCtrl* grid, const MoistAirProperties& record, int col) {
    FillValues(grid, record, col, true);
}

void TVGridDisplayHandler::FillValues(CGridCtrl* grid, const MoistAirProperties& record, int col,
                                      bool english) {
    // The phase test gets the stored temperature together with the unit flag, so it must not be
    // given the converted display value.
    const double tdb = record.Tdb; // as stored: K, or °F
    for (int row = 1; row <= kPropertyCount; ++row) {
        if (IsPhaseNotApplicable(row, tdb, english) || IsNotApplicable(record, row)) {
            // The cell keeps the colour it had.
            grid->SetItemText(row, col, QString::fromLatin1(kNotApplicableText));
            continue;
        }
        const double value = record[row];
        // SetValueCell compares the converted number with NOT_COMPUTED, so the black colour in SI
        // depends on DisplayValueSI handing that marker back unchanged.
        SetValueCell(grid, row, col, english ? value : DisplayValueSI(row, value));
    }
}

void TVGridDisplayHandler::SetValueCell(CGridCtrl* grid, int row, int col, double value) {
    CGridCell cell = grid->GetCell(row, col);
    // The colour is set on every call, so a cell that was black for a missing result turns red
    // again with the next good value. Without a cell object only the colour is skipped; the text
    // is still written.
    if (cell)
        cell->SetTextClr(value == NOT_COMPUTED || !std::isfinite(value) ? RangeColour() : ValueColour());
    grid->SetItemText(row, col, CellText(value));
}

void TVGridDisplayHandler::InitPropertyTable(CGridCtrl* grid) {
    grid->SetColumnCount(kColumns);
    grid->SetRowCount(kRows);
    grid->SetFixedRowCount(1);
    grid->SetFixedColumnCount(1);
    // The flag is added to the state each cell already has, so its other state bits survive.
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col)
            grid->SetItemState(row, col, grid->GetItemState(row, col) | GVIS_READONLY);
    // Each column at least as wide as its longest text in either unit system, so no name, unit or
    // constants line is cut, on screen or on paper.
    for (int col = 0; col < kColumns; ++col) {
        // Starts from the fixed width and only grows. Both unit systems are measured here because
        // the Fill methods do not adjust widths when the units change later.
        int width = kColumnWidths[col];
        for (int row = 1; row <= kPropertyCount; ++row) {
            const PropertyDisplayText& texts = PropertyTexts(row);
            if (col == kNameColumn)
                width = std::max(width, grid->CellWidthFor(Text(texts.name)));
            if (col == kUnitColumn)
                width = std::max({width, grid->CellWidthFor(Text(texts.unitSI)),
                                  grid->CellWidthFor(Text(texts.unitEnglish))});
        }
        // Only the longest of the four constants texts is measured; a longer one added to the
        // FillConstants methods has to be measured here too.
        if (col == kConstantsColumn)
            width = std::max(
                width, grid->CellWidthFor(QStringLiteral("Molar mass of dry air: M = 28.9645 lbm/lbmol")));
        grid->SetColumnWidth(col, width);
    }
    grid->SetRowHeight(0, kHeaderRowHeight);
    grid->SetRowResize(false);
    for (int row = 1; row < kRows; ++row)
        grid->SetItemText(row, 0, QString::number(row));
    FillHeaderRow(grid);
    FillPropertyNames(grid, kNameColumn);
    FillUnitsSI(grid, kUnitColumn);
    grid->SetGridLineColor(kGridLines);
    // The name and unit columns get no text colour of their own in this method, unlike the
    // constants and value columns below.
    grid->GetDefaultCell(false, false)->SetTextClr(kNameText);
    for (int row = 1; row < kRows; ++row) {
        grid->SetItemBkColour(row, kNameColumn, BandColour(row));
        grid->SetItemBkColour(row, kConstantsColumn, kConstantsBack);
        grid->SetItemFgColour(row, kConstantsColumn, kConstantsText);
    }
    // Gives the value cells a colour before any record is shown. FillValues leaves the colour
    // alone for cells that do not apply, so those start out red.
    for (int row = 1; row < kRows; ++row)
        grid->SetItemFgColour(row, kValueColumn, ValueColour());
}
